// The music's PulseAudio output against a private PulseAudio server with a
// null sink: it renders whole blocks on its thread, the server takes them at
// the pace of the sound, it stops cleanly, and without a server it does not
// open. Skipped where PulseAudio is not installed.

#include "mididevice/fluidsynth/PulseOutput.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"

namespace velmo::mididevice::fluidsynth {
namespace {

using namespace std::chrono_literals;

constexpr double kRate = 44100.0;
constexpr std::size_t kBlock = 1024;

// A PulseAudio server of the test's own, on a socket in a temporary folder;
// stopped by its process id.
class PrivatePulse {
  public:
    PrivatePulse() {
        const std::filesystem::path script =
            folder_.write("default.pa",
                          "load-module module-null-sink sink_name=test\n"
                          "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                              socket().string() + "\nset-default-sink test\n");
        const std::string runtime = folder_.path().string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("PULSE_RUNTIME_PATH", runtime.c_str(), 1);
            ::setenv("PULSE_STATE_PATH", runtime.c_str(), 1);
            ::setenv("HOME", runtime.c_str(), 1);
            std::freopen("/dev/null", "w", stderr);
            ::execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--exit-idle-time=-1",
                     "--use-pid-file=no", "-n", "-F", script.c_str(), nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !std::filesystem::exists(socket()); ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    ~PrivatePulse() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    bool running() const { return pid_ > 0 && std::filesystem::exists(socket()); }
    std::filesystem::path socket() const { return folder_.path() / "native"; }

  private:
    test::TempFolder folder_;
    pid_t pid_ = -1;
};

bool pulseInstalled() {
    return std::system("command -v pulseaudio >/dev/null 2>&1") == 0;
}

// What the output asked of its render function.
struct Calls {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::size_t> frames;
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point last;
};

// Each test with a server of its own, which the outputs it opens reach.
class PulseOutputOnServerTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!pulseInstalled()) {
            GTEST_SKIP() << "PulseAudio is not installed";
        }
        server_.emplace();
        ASSERT_TRUE(server_->running()) << "the private PulseAudio server did not start";
        ::setenv("PULSE_SERVER", ("unix:" + server_->socket().string()).c_str(), 1);
    }
    void TearDown() override { ::unsetenv("PULSE_SERVER"); }

  private:
    std::optional<PrivatePulse> server_;
};

TEST_F(PulseOutputOnServerTest, RendersWholeBlocksAtThePaceOfTheSoundAndStops) {
    Calls calls;
    auto output =
        PulseOutput::open("velmo-test", kRate, kBlock, [&calls](float* out, std::size_t frames) {
            std::fill(out, out + frames * 2, 0.25F);
            const std::lock_guard lock(calls.mutex);
            const auto now = std::chrono::steady_clock::now();
            if (calls.frames.empty()) {
                calls.first = now;
            }
            calls.last = now;
            calls.frames.push_back(frames);
            calls.changed.notify_all();
            return true;
        });
    ASSERT_NE(output, nullptr);
    // Four blocks fill the server's buffer at once; every later block waits
    // until the server has played one. Twenty blocks are some 0.4 s of
    // sound beyond the first four.
    constexpr std::size_t kWanted = 24;
    {
        std::unique_lock lock(calls.mutex);
        ASSERT_TRUE(
            calls.changed.wait_for(lock, 30s, [&calls] { return calls.frames.size() >= kWanted; }));
    }
    output.reset();
    const std::lock_guard lock(calls.mutex);
    const std::size_t rendered = calls.frames.size();
    for (const std::size_t frames : calls.frames) {
        EXPECT_EQ(frames, kBlock);
    }
    // Not ahead of the sound: the blocks beyond the server's buffer took at
    // least most of their playing time (a loose bound; a busy machine only
    // makes it longer).
    const auto played = std::chrono::duration<double>(calls.last - calls.first).count();
    const double beyondBuffer = static_cast<double>((rendered - 8) * kBlock) / kRate;
    EXPECT_GT(played, beyondBuffer * 0.5) << rendered << " blocks in " << played << " s";
}

// While nothing is heard the output asks once and then sleeps, instead of
// writing silence at the pace of the sound; wake() has it render again.
TEST_F(PulseOutputOnServerTest, SleepsWhileNothingIsHeardUntilWoken) {
    std::mutex mutex;
    std::condition_variable changed;
    bool heard = true;
    std::size_t audible = 0;
    std::size_t quiet = 0;
    auto output =
        PulseOutput::open("velmo-test", kRate, kBlock, [&](float* out, std::size_t frames) {
            const std::lock_guard lock(mutex);
            heard ? ++audible : ++quiet;
            changed.notify_all();
            if (heard) {
                std::fill(out, out + frames * 2, 0.25F);
            }
            return heard;
        });
    ASSERT_NE(output, nullptr);
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return audible >= 6; }));
    heard = false;
    ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return quiet >= 1; }));
    // Asleep: no second call, however long one waits (a busy machine only
    // makes a wrong second call less likely to be seen, never a right
    // output fail).
    EXPECT_FALSE(changed.wait_for(lock, 300ms, [&] { return quiet > 1; }));
    EXPECT_EQ(quiet, 1u);

    heard = true;
    const std::size_t before = audible;
    lock.unlock();
    output->wake();
    lock.lock();
    EXPECT_TRUE(changed.wait_for(lock, 30s, [&] { return audible >= before + 6; }));
    lock.unlock();
    output.reset();
}

TEST(PulseOutputTest, DoesNotOpenWithoutAServer) {
    const test::TempFolder folder;
    ::setenv("PULSE_SERVER", ("unix:" + (folder.path() / "none").string()).c_str(), 1);
    const auto output =
        PulseOutput::open("velmo-test", kRate, kBlock, [](float*, std::size_t) { return true; });
    EXPECT_EQ(output, nullptr);
    ::unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace velmo::mididevice::fluidsynth
