#pragma once
// The recording player on the platform's multimedia (installed by the
// service forms' registration).
#include "service/RecordingPlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace lnjxc::service {

class MediaRecordingPlayer : public RecordingPlayer {
public:
    MediaRecordingPlayer();
    ~MediaRecordingPlayer() override;
    void stop() override;
    void play(const QString& wavFile) override;
    bool playing() const override;

private:
    // Made on the first play: a form that never plays opens no sound device.
    void make();
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

}  // namespace lnjxc::service
