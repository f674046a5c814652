#pragma once
// Playing the newest call recording of a ticket: the recording is copied to a
// temporary WAV file in the program folder's `Record` folder (the main window
// sends that folder to the trash at exit) and handed to a player; a timer
// watches the player and turns the button back to play when it stops.
#include "service/RecordingPlayer.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::service {

class TicketModel;

namespace recording {
// The AutoID of the newest recording of a ticket number (nullopt: none stored). Throws DbError.
std::optional<qint64> newest(Tfm_DM& dm, const QString& billNo);
// The folder of the temporary copies (the program folder's `Record`).
QString folder();
inline QString noRecording() { return QStringLiteral("对不起,没找到录音文件!"); }
inline QString playHint() { return QStringLiteral("播放录音"); }
inline QString stopHint() { return QStringLiteral("停止播放"); }
}  // namespace recording

class TicketPlayback : public QObject {
    Q_OBJECT
public:
    TicketPlayback(TicketModel& ticket, RecordingPlayer& player, QObject* parent = nullptr);

    // The button shows stop while a recording plays (or was started).
    bool playing() const { return playing_; }
    QString hint() const { return playing_ ? recording::stopHint() : recording::playHint(); }
    // The button may be clicked: a shown ticket with a recording; while a new
    // ticket is entered it keeps the state it had.
    bool enabled() const { return enabled_; }
    // The file written by the last play (empty: none).
    const QString& lastFile() const { return lastFile_; }
    QTimer& timer() { return Timer_Play; }

    // btn_PlayClick: plays the newest recording, or stops the one playing.
    void click();
    // Stops a playback (the form's exit).
    void stop();
    // Timer_PlayTimer: the button goes back to play once the player has stopped.
    void tick();

signals:
    void stateChanged();

private:
    void ticketShown();
    void setPlaying(bool on);
    TicketModel& ticket_;
    RecordingPlayer& player_;
    QTimer Timer_Play;
    bool playing_ = false;
    bool enabled_ = false;
    QString lastFile_;
};

}  // namespace lnjxc::service
