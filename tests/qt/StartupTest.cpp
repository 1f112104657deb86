#include "qt/Startup.h"

#include <gtest/gtest.h>

#include <optional>

#include <QByteArray>

namespace velmo::test {
namespace {

// Sets (or, with no value, removes) an environment variable for one scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name),
          saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        set(value);
    }
    ~ScopedVariable() { set(saved_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void set(const std::optional<QByteArray>& value) const {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }

    const char* name_;
    std::optional<QByteArray> saved_;
};

// fontconfig starts beside Qt unless a launcher's startup token is in the
// environment, which Qt removes from it as it starts.
TEST(Startup, FontConfigStartsBesideQtOnlyWithoutALaunchersStartupToken) {
    struct Case {
        const char* label;
        std::optional<QByteArray> startupId;
        std::optional<QByteArray> activationToken;
        bool besideQt;
    };
    const Case cases[] = {
        {"started from a terminal", std::nullopt, std::nullopt, true},
        {"an X11 launcher's startup id", "velmo-1_TIME42", std::nullopt, false},
        {"a Wayland activation token", std::nullopt, "a1b2c3", false},
        {"both", "velmo-1_TIME42", "a1b2c3", false},
        {"set but empty", "", "", true},
    };
    for (const Case& c : cases) {
        const ScopedVariable startupId("DESKTOP_STARTUP_ID", c.startupId);
        const ScopedVariable activationToken("XDG_ACTIVATION_TOKEN", c.activationToken);
        EXPECT_EQ(qt::fontConfigMayStartBesideQt(), c.besideQt) << c.label;
    }
}

}  // namespace
}  // namespace velmo::test
