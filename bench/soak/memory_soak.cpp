// Memory in play: the game's main window with its real Qt view (offscreen
// platform) and the FluidSynth music device, played by a bot that types the
// falling words, saves cleared levels and starts the next level. Game time
// runs faster than real time: each 10 ms tick advances the virtual time
// line, lets Qt paint what changed, and renders 10 ms of music, so the
// caption pixmaps, Qt's font and glyph caches and the synthesizer see what
// they see in a real game, without waiting for the clock.
//
// Prints the resident memory (RSS) after the warm-up and at each further
// 5 minutes of game time, and the growth since the warm-up. Asserts nothing.
//
// With --accessible the accessibility layer is active, and each of its
// events is read as a screen reader's bridge reads it (the object's
// interface, its name and rectangle), as when a bot plays through AT-SPI.
//
//   usage: velmo_memory_soak [--warmup-minutes N] [--minutes M] [--seed S]
//                            [--accessible]
//   defaults: 5 minutes of warm-up, then 30 minutes measured.

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include "form/Scheduler.h"
#include "mididevice/fluidsynth/FluidMidiDevice.h"
#include "platform/Runtime.h"
#include "play/Form1.h"
#include "play/Levels.h"
#include "qt/QtFormView.h"
#include "qt/QtText.h"
#include "support/ResidentMemory.h"
#include "support/SeededRandom.h"
#include "support/TestRuntime.h"

namespace {

constexpr std::int64_t kTickMs = 10;
constexpr std::size_t kFramesPerTick =
    velmo::mididevice::fluidsynth::FluidMidiDevice::kSampleRate / 100;

// Bytes the program holds on the heap, in MiB: apart from RSS, it tells a
// cache that grows from memory that the allocator keeps.
double heapMiB() {
    return static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0);
}

long long argument(int argc, char** argv, const char* name, long long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return std::atoll(argv[i + 1]);
        }
    }
    return fallback;
}

bool flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return true;
        }
    }
    return false;
}

// What a bridge does with an accessibility event: looks the object up and
// reads what changed.
void readEvent(QAccessibleEvent* event) {
    if (QAccessibleInterface* object = event->accessibleInterface()) {
        static_cast<void>(object->text(QAccessible::Name));
        static_cast<void>(object->rect());
        static_cast<void>(QAccessible::uniqueId(object));
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmo;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const long long warmupMinutes = argument(argc, argv, "--warmup-minutes", 5);
    const long long minutes = argument(argc, argv, "--minutes", 30);
    const auto seed = static_cast<std::uint32_t>(argument(argc, argv, "--seed", 1));
    const bool accessible = flag(argc, argv, "--accessible");
    QApplication app(argc, argv);
    if (accessible) {
        QAccessible::installUpdateHandler(readEvent);
        QAccessible::setActive(true);
    }

    test::TestRuntime services;
    services.paths.current = fromUtf8(VELMO_BENCH_ASSETS);
    services.files.listing = {u"velmo-theme.mid"};
    test::SeededRandom random(seed);
    mididevice::fluidsynth::FluidMidiOptions options;
    options.startAudioDriver = false;
    options.engineModule = VELMO_ENGINE_MODULE;
    mididevice::fluidsynth::FluidMidiDevice music(options);
    Runtime runtime{services.beeper,
                    services.messageBox,
                    services.settings,
                    random,
                    services.shell,
                    services.process,
                    services.clock,
                    services.locale,
                    services.files,
                    services.paths,
                    music,
                    services.windows,
                    services.desktop};
    form::Scheduler scheduler;
    play::Form1 form(runtime, scheduler);
    qt::QtFormView view(form.window(), QStringLiteral(VELMO_BENCH_ASSETS));
    form.window().load();
    view.show();
    auto* input = qobject_cast<QLineEdit*>(view.widgetFor(form.jiki));
    if (input == nullptr) {
        std::fputs("velmo_memory_soak: the input box has no line edit\n", stderr);
        return 1;
    }

    std::mt19937 bot(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::vector<float> samples(2 * kFramesPerTick);
    std::int64_t idleTicks = 0;
    int levels = 0;
    int words = 0;
    QElapsedTimer real;
    real.start();

    // One tick of play: the bot acts, the time line moves, Qt paints, the
    // music is rendered.
    auto tick = [&] {
        if (form.shori.enabled()) {
            idleTicks = 0;
            // About three words a second, the lowest first, as a quick player types.
            if (chance(bot) < 0.03) {
                form::Label* lowest = nullptr;
                for (form::Label* slot : form.slots) {
                    if (slot->visible() && !slot->caption().empty() &&
                        (lowest == nullptr || slot->top() > lowest->top())) {
                        lowest = slot;
                    }
                }
                if (lowest != nullptr && lowest->top() > 0) {
                    input->setText(qt::toQString(lowest->caption()));
                    ++words;
                }
            }
        } else if (++idleTicks == 150) {
            if (form.hozon.visible() && form.hozon.enabled()) {
                form.hozon.click();
            }
            form.startLevel(static_cast<std::int16_t>(1 + levels % 4));
            ++levels;
        }
        scheduler.advanceBy(kTickMs);
        QApplication::processEvents();
        music.render(samples.data(), kFramesPerTick);
    };

    const long long ticksPerMinute = 60LL * 1000 / kTickMs;
    for (long long n = 0; n < warmupMinutes * ticksPerMinute; ++n) {
        tick();
    }
    const double base = test::residentMiB();
    const double baseHeap = heapMiB();
    std::printf("memory soak: real view (offscreen)%s and FluidSynth, game time %lldx faster\n",
                accessible ? " read through accessibility" : "",
                warmupMinutes * 60 * 1000 / std::max<long long>(1, real.elapsed()));
    std::printf("  after %lld min of play: RSS %.1f MiB, heap in use %.1f MiB\n", warmupMinutes,
                base, baseHeap);
    for (long long minute = 1; minute <= minutes; ++minute) {
        for (long long n = 0; n < ticksPerMinute; ++n) {
            tick();
        }
        if (minute % 5 == 0 || minute == minutes) {
            const double now = test::residentMiB();
            const double heap = heapMiB();
            std::printf(
                "  after %lld min: RSS %.1f MiB (%+.2f since the warm-up), heap in use "
                "%.1f MiB (%+.2f)\n",
                warmupMinutes + minute, now, now - base, heap, heap - baseHeap);
        }
    }
    std::printf("  %d levels started, %d words typed, %lld s of real time\n", levels, words,
                static_cast<long long>(real.elapsed()) / 1000);
    return 0;
}
