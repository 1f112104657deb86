#pragma once

namespace velmo {

// Ends the whole process at once: no window gets its closing events.
class ProcessControl {
  public:
    virtual ~ProcessControl() = default;
    virtual void endNow() = 0;
};

// The real one: leaves through _Exit, running no handlers.
class ImmediateExit : public ProcessControl {
  public:
    [[noreturn]] void endNow() override;
};

}  // namespace velmo
