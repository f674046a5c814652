/*
 * Keeps the process-wide player pointer and a silent fallback. recordingPlayer() returns the
 * installed player, or the silent one when none is installed.
 */
#include "service/RecordingPlayer.h"

namespace lnjxc::service {

namespace {

class SilentPlayer : public RecordingPlayer {
public:
    void stop() override { file_.clear(); }
    void play(const QString& wavFile) override { file_ = wavFile; }

private:
    QString file_;
};

// Built on first use and kept for the whole run.
SilentPlayer& silent() {
    static SilentPlayer p;
    return p;
}

RecordingPlayer*& installed() {
    static RecordingPlayer* p = nullptr;
    return p;
}

}  // namespace

RecordingPlayer& recordingPlayer() { return installed() ? *installed() : silent(); }

// Only the pointer is stored, so the caller keeps the player alive while it is installed.
void installRecordingPlayer(RecordingPlayer* player) { installed() = player; }

}  // namespace lnjxc::service
