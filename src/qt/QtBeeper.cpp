#include "qt/QtBeeper.h"

#include <dlfcn.h>
#include <unistd.h>

#include <utility>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "qt/BeepWave.h"
#include "qt/ModuleFile.h"
#include "qt/ToneOutput.h"

namespace velmo::qt {
namespace {

// Writes the tone into the folder unless it is there already; returns the
// file's path, or empty.
QString writeTone(QString folder) {
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return {};
    }
    QString path = folder + QStringLiteral("/beep.wav");
    const QByteArray wave = beepWave();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == wave.size() &&
        existing.readAll() == wave) {
        return path;
    }
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wave) != wave.size() || !file.commit()) {
        return {};
    }
    return path;
}

// Qt's sound output on Linux goes through a PulseAudio server (PipeWire
// serves as one). Without one, Qt Multimedia prints a complaint as soon as
// it looks for outputs, so it is not asked at all: the server is looked for
// where libpulse looks for it.
bool soundServerReachable() {
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        return true;
    }
    QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty()) {
        runtimeDir = QStringLiteral("/run/user/") + QString::number(::getuid());
    }
    return QFileInfo::exists(runtimeDir + QStringLiteral("/pulse/native")) ||
           QFileInfo::exists(QStringLiteral("/run/pulse/native")) ||
           QFileInfo::exists(QStringLiteral("/var/run/pulse/native"));
}

}  // namespace

QtBeeper::QtBeeper(QString cacheFolder) : cacheFolder_(std::move(cacheFolder)) {}

QtBeeper::~QtBeeper() = default;

void QtBeeper::prepare() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    toneFile_ = writeTone(cacheFolder_);
    if (toneFile_.isEmpty() || !soundServerReachable()) {
        return;
    }
    // Kept loaded for the rest of the run: the output's code lives in it.
    const QString module = findModule(QString::fromLatin1(kToneModuleName));
    void* handle = ::dlopen(module.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return;
    }
    using Entry = ToneOutput* (*)(const QString*);
    if (auto* const entry = reinterpret_cast<Entry>(::dlsym(handle, "velmoMakeToneOutput"))) {
        output_.reset(entry(&toneFile_));
    }
}

bool QtBeeper::playsTone() const {
    return output_ != nullptr && output_->ready();
}

void QtBeeper::beep() {
    prepare();
    if (!playsTone()) {
        QApplication::beep();
        return;
    }
    output_->play();
}

}  // namespace velmo::qt
