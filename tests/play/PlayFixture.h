#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "form/Scheduler.h"
#include "platform/Runtime.h"
#include "play/Flag.h"
#include "play/Form1.h"
#include "support/TestRuntime.h"

namespace velmo::play {

// Shows a flag in test failures as the integer it stores.
inline void PrintTo(Flag flag, std::ostream* out) {
    *out << flag.value();
}

}  // namespace velmo::play

namespace velmo::play::test {

using velmo::test::TestRuntime;

// The draw that makes floor(r * range) come out as `value`.
inline float drawFor(int value, int range) {
    return (static_cast<float>(value) + 0.5F) / static_cast<float>(range);
}
// The draw that puts a spawned word at Left `left`.
inline float leftDraw(int left) {
    return drawFor(left - 2000, 6200);
}
// The draw that picks built-in word `index` (1 .. 314; 0 is the empty entry).
inline float wordDraw(int index) {
    return drawFor(index, 315);
}

// A main window on the virtual time line with recording services. The
// scheduler is declared before the window so that it outlives it.
class PlayTest : public ::testing::Test {
  protected:
    TestRuntime services;
    Runtime runtime = services.runtime();
    form::Scheduler scheduler;
    std::unique_ptr<Form1> form = std::make_unique<Form1>(runtime, scheduler);

    Form1& f() { return *form; }
    GameState& st() { return form->state; }
    void load() { form->window().load(); }
    // Advances the time line by `n` game ticks of 10 ms.
    void ticks(int n) { scheduler.advanceBy(10 * static_cast<std::int64_t>(n)); }
    form::Label& slot(int n) { return *form->slots[static_cast<std::size_t>(n - 1)]; }

    // Scripts the two draws of one spawn.
    void scriptSpawn(int left, int word) {
        services.random.script({leftDraw(left), wordDraw(word)});
    }

    // Gives every slot a caption so that no tick refills one.
    void fillSlots(const char16_t* word = u"ダミー") {
        for (form::Label* s : form->slots) {
            s->setCaption(word);
        }
    }

    std::vector<Text> captions() {
        std::vector<Text> out;
        for (form::Label* s : form->slots) {
            out.push_back(s->caption());
        }
        return out;
    }
    std::vector<float> tops() {
        std::vector<float> out;
        for (form::Label* s : form->slots) {
            out.push_back(s->top());
        }
        return out;
    }
    std::vector<bool> visibility() {
        std::vector<bool> out;
        for (form::Label* s : form->slots) {
            out.push_back(s->visible());
        }
        return out;
    }
};

// The built-in word `index` (1 .. 314) as a Text.
Text builtinWord(int index);

}  // namespace velmo::play::test
