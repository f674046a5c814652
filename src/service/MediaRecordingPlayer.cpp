#include "service/MediaRecordingPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace lnjxc::service {

MediaRecordingPlayer::MediaRecordingPlayer() = default;

MediaRecordingPlayer::~MediaRecordingPlayer() {
    if (player_) player_->stop();
}

void MediaRecordingPlayer::make() {
    if (player_) return;
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
}

void MediaRecordingPlayer::close() {
    if (!player_) return;
    player_->stop();
    player_->setSource(QUrl());
}

void MediaRecordingPlayer::play(const QString& file) {
    make();
    player_->setSource(QUrl::fromLocalFile(file));
    player_->play();
}

void MediaRecordingPlayer::stop() {
    if (player_) player_->stop();
}

bool MediaRecordingPlayer::stopped() const {
    return !player_ || player_->playbackState() == QMediaPlayer::StoppedState || player_->error() != QMediaPlayer::NoError;
}

}  // namespace lnjxc::service
