#include "qt/QtBeeper.h"

#include <unistd.h>

#include <utility>

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSaveFile>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

#include "qt/BeepWave.h"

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

void QtBeeper::prepare() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    toneFile_ = writeTone(cacheFolder_);
    if (toneFile_.isEmpty() || !soundServerReachable()) {
        return;
    }
    devices_ = std::make_unique<QMediaDevices>();
    QObject::connect(devices_.get(), &QMediaDevices::audioOutputsChanged, devices_.get(),
                     [this] { followOutputs(); });
    followOutputs();
}

QtBeeper::~QtBeeper() = default;

void QtBeeper::followOutputs() {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        effect_.reset();
        return;
    }
    // A new effect follows the new default output.
    effect_ = std::make_unique<QSoundEffect>(QMediaDevices::defaultAudioOutput());
    effect_->setSource(QUrl::fromLocalFile(toneFile_));
}

bool QtBeeper::playsTone() const {
    return effect_ != nullptr;
}

void QtBeeper::beep() {
    prepare();
    if (effect_ == nullptr || effect_->status() == QSoundEffect::Error) {
        QApplication::beep();
        return;
    }
    // play() on a playing effect starts it again from the first sample.
    effect_->play();
}

}  // namespace velmo::qt
