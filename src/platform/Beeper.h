#pragma once

namespace velmo {

// The standard system beep. Asking again while a beep still sounds restarts it.
class Beeper {
  public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

}  // namespace velmo
