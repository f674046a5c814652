#include "service/TicketPlayback.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "service/TicketModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace lnjxc::service {

namespace recording {

std::optional<QByteArray> newest(Tfm_DM& dm, const QString& billNo) {
    const RowSet rs = dm.rows(QStringLiteral("SELECT Record FROM tRecord WHERE BillNo = ? ORDER BY AutoID DESC LIMIT 1"), {billNo.trimmed()});
    if (rs.isEmpty()) return std::nullopt;
    const Row r = rs.first();
    if (r.isNull(QStringLiteral("Record"))) return QByteArray();
    return r.value(QStringLiteral("Record")).toByteArray();
}

QString folder() { return Paths::dir(QStringLiteral("Record"), true); }

QString tempFile(const QDateTime& at) {
    return QDir(folder()).filePath(QStringLiteral("tmp") + at.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".wav"));
}

}  // namespace recording

TicketPlayback::TicketPlayback(TicketModel& ticket, RecordingPlayer& player, QObject* parent)
    : QObject(parent), ticket_(ticket), player_(player) {
    Timer_Play.setObjectName(QStringLiteral("Timer_Play"));
    Timer_Play.setInterval(1000);
    Timer_Play.setSingleShot(false);
    connect(&Timer_Play, &QTimer::timeout, this, &TicketPlayback::tick);
    connect(&ticket_, &TicketModel::documentChanged, this, &TicketPlayback::ticketShown);
    ticketShown();
}

void TicketPlayback::ticketShown() {
    // While a new ticket is entered the button keeps its state.
    const bool on = ticket_.mode() == TOpenMode::Add ? enabled_ : ticket_.hasDocument() && ticket_.hasRecording();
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
    recording::folder();
    if (ticket_.mode() == TOpenMode::Add || !ticket_.hasDocument()) {
        ticket_.notice(recording::noRecording());
        return;
    }
    std::optional<QByteArray> wav;
    try {
        wav = recording::newest(ticket_.dm(), ticket_.ticket().BillNo);
    } catch (const DbError& e) {
        ticket_.notice(failure(Text::ReadFailed, e));
        return;
    }
    if (!wav) {
        ticket_.notice(recording::noRecording());
        return;
    }
    player_.close();
    // A null recording turns the button to stop without playing: the next
    // click or tick turns it back.
    if (!wav->isEmpty()) {
        const QString file = recording::tempFile(QDateTime::currentDateTime());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*wav) != wav->size() || !out.flush()) {
            ticket_.notice(QStringLiteral("对不起,写录音文件失败\r\r") + out.errorString());
            return;
        }
        out.close();
        lastFile_ = file;
        player_.play(file);
    }
    setPlaying(true);
}

void TicketPlayback::stop() {
    if (!playing_) return;
    player_.stop();
    setPlaying(false);
}

void TicketPlayback::tick() {
    if (!playing_) {
        Timer_Play.stop();
        return;
    }
    if (player_.stopped()) setPlaying(false);
}

}  // namespace lnjxc::service
