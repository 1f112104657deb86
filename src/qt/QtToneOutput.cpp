// The tone module: the beep's tone through Qt Multimedia.

#include <memory>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include "qt/ToneOutput.h"

namespace velmo::qt {
namespace {

// Follows the default output: a new effect for each new default.
class QtToneOutput final : public ToneOutput {
  public:
    explicit QtToneOutput(QString toneFile) : toneFile_(std::move(toneFile)) {
        QObject::connect(&devices_, &QMediaDevices::audioOutputsChanged, &devices_,
                         [this] { followOutputs(); });
        followOutputs();
    }

    bool ready() const override {
        return effect_ != nullptr && effect_->status() != QSoundEffect::Error;
    }
    void play() override {
        if (effect_ != nullptr) {
            effect_->play();  // on a playing effect: again from the first sample
        }
    }

  private:
    void followOutputs() {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            effect_.reset();
            return;
        }
        effect_ = std::make_unique<QSoundEffect>(QMediaDevices::defaultAudioOutput());
        effect_->setSource(QUrl::fromLocalFile(toneFile_));
    }

    QString toneFile_;
    QMediaDevices devices_;
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace
}  // namespace velmo::qt

velmo::qt::ToneOutput* velmoMakeToneOutput(const QString* toneFile) {
    return new velmo::qt::QtToneOutput(*toneFile);
}
