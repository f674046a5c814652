/*
 * Plays WAV recordings through Qt Multimedia. The player and its audio output are created on the
 * first play and reused for later files.
 */
#include "service/MediaRecordingPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace lnjxc::service {

MediaRecordingPlayer::MediaRecordingPlayer() = default;

MediaRecordingPlayer::~MediaRecordingPlayer() {
    // Playback stops before the members are destroyed. player_ is declared after output_, so it is
    // destroyed first, while its output still exists.
    if (player_) player_->stop();
}

void MediaRecordingPlayer::make() {
    if (player_) return;
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
}

void MediaRecordingPlayer::stop() {
    if (!player_) return;
    // The file is let go, so it can be moved to the trash.
    player_->stop();
    // An empty source releases the file.
    player_->setSource(QUrl());
}

void MediaRecordingPlayer::play(const QString& wavFile) {
    make();
    player_->stop();
    player_->setSource(QUrl::fromLocalFile(wavFile));
    player_->play();
}

bool MediaRecordingPlayer::playing() const {
    // A file that failed to load counts as not playing, even when the player's state is not
    // stopped.
    return player_ && player_->playbackState() != QMediaPlayer::StoppedState && player_->error() == QMediaPlayer::NoError;
}

}  // namespace lnjxc::service
