#pragma once
// The recording player of the ticket form on the platform's multimedia.
#include "service/TicketPlayback.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace lnjxc::service {

class MediaRecordingPlayer : public RecordingPlayer {
public:
    MediaRecordingPlayer();
    ~MediaRecordingPlayer() override;
    void close() override;
    void play(const QString& file) override;
    void stop() override;
    bool stopped() const override;

private:
    // Made on the first play: a form that never plays opens no sound device.
    void make();
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

}  // namespace lnjxc::service
