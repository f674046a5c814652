/*
 * Plays the newest stored recording of the shown ticket. `click` looks up the highest recording
 * AutoID for the ticket's number and has `writeRecording` copy that recording into the Record
 * folder. It then hands the file to the player and sets playing, which starts a one-second
 * repeating timer. Each `tick` checks the player and clears playing once the player has stopped,
 * which also stops the timer. Whether the button can be clicked follows the ticket model's
 * `documentChanged` signal, and every change of playing or enabled emits `stateChanged`.
 */
#include "service/TicketPlayback.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "service/ServiceFigures.h"
#include "service/TicketModel.h"

#include <QDateTime>
#include <QDir>

namespace lnjxc::service {

namespace recording {

// MAX over no matching rows gives SQL NULL, which arrives as a null or invalid QVariant and
// becomes nullopt. The number is trimmed so padded input still matches.
std::optional<qint64> newest(Tfm_DM& dm, const QString& billNo) {
    const QVariant id = dm.scalar(QStringLiteral("SELECT MAX(AutoID) FROM tRecord WHERE BillNo = ?"), {billNo.trimmed()});
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return id.toLongLong();
}

QString folder() { return Paths::file(QStringLiteral("Record")); }

}  // namespace recording

TicketPlayback::TicketPlayback(TicketModel& ticket, RecordingPlayer& player, QObject* parent)
    : QObject(parent), ticket_(ticket), player_(player) {
    Timer_Play.setObjectName(QStringLiteral("Timer_Play"));
    Timer_Play.setInterval(1000);
    Timer_Play.setSingleShot(false);
    connect(&Timer_Play, &QTimer::timeout, this, &TicketPlayback::tick);
    connect(&ticket_, &TicketModel::documentChanged, this, &TicketPlayback::ticketShown);
    // Runs once here so `enabled_` reflects a ticket that is already shown; the connection above
    // handles every later change.
    ticketShown();
}

void TicketPlayback::ticketShown() {
    // While a new ticket is entered the button keeps its state.
    const bool on = ticket_.mode() == TOpenMode::Add ? enabled_ : ticket_.hasDocument() && ticket_.hasRecording();
    // Emits only on a real change, so repeated `documentChanged` signals for the same state don't
    // touch the button.
    if (on == enabled_) return;
    enabled_ = on;
    emit stateChanged();
}

void TicketPlayback::setPlaying(bool on) {
    playing_ = on;
    if (on) Timer_Play.start();
    else Timer_Play.stop();
    emit stateChanged();
}

void TicketPlayback::click() {
    if (playing_) {
        stop();
        return;
    }
    // The folder is created before any refusal, so it exists even when nothing ends up playing.
    QDir().mkpath(recording::folder());
    if (ticket_.mode() == TOpenMode::Add || !ticket_.hasDocument()) {
        ticket_.notice(recording::noRecording());
        return;
    }
    std::optional<qint64> id;
    try {
        id = recording::newest(ticket_.dm(), ticket_.ticket().BillNo);
    } catch (const DbError& e) {
        ticket_.notice(failure(Text::ReadFailed, e));
        return;
    }
    if (!id) {
        ticket_.notice(recording::noRecording());
        return;
    }
    // `writeRecording` reads the recording again by the id found above, so its state can differ
    // from that first lookup.
    const RecordingFile file = writeRecording(ticket_.dm(), *id, recording::folder(), QDateTime::currentDateTime());
    switch (file.state) {
    case RecordingFile::State::Failed:
        ticket_.notice(file.message);
        return;
    case RecordingFile::State::Missing:
        // Deleted between the two reads.
        ticket_.notice(recording::noRecording());
        return;
    case RecordingFile::State::Empty:
        // A null recording turns the button to stop without playing: the next
        // click or tick turns it back.
        player_.stop();
        break;
    case RecordingFile::State::Written:
        lastFile_ = file.path;
        player_.play(file.path);
        break;
    }
    setPlaying(true);
}

void TicketPlayback::stop() {
    if (!playing_) return;
    player_.stop();
    setPlaying(false);
}

void TicketPlayback::tick() {
    // A timeout that arrives after `stop` only silences the timer.
    if (!playing_) {
        Timer_Play.stop();
        return;
    }
    // Polling is the only way the button returns to play when a recording ends by itself.
    if (!player_.playing()) setPlaying(false);
}

}  // namespace lnjxc::service
