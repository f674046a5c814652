#pragma once
// The player of call recordings: the recording lists hand it a WAV file
// written from tRecord. The program installs the player its platform offers;
// until one is installed nothing sounds (the files are still written, and the
// player remembers the last one).
#include <QString>

namespace lnjxc::service {

class RecordingPlayer {
public:
    virtual ~RecordingPlayer() = default;
    // Stops what is playing and releases its file.
    virtual void stop() = 0;
    // Plays the file (the previous one stopped first); returns at once.
    virtual void play(const QString& wavFile) = 0;
    // Whether a file is still sounding (the ticket's play button turns back
    // when it is not); a player that cannot tell says no.
    virtual bool playing() const { return false; }
};

// The installed player (never null).
RecordingPlayer& recordingPlayer();
// Installs a player (nullptr: back to the silent one). Not owned.
void installRecordingPlayer(RecordingPlayer* player);

}  // namespace lnjxc::service
