/*
 * Registers the four service form classes with FormRegistry by class name, each as a factory that
 * builds the form from the application context and parent widget. It then installs the ticket
 * query documents and the service query forms, and hands a recording player that lives as long as
 * the program to installRecordingPlayer.
 */
#include "service/ServiceForms.h"

#include "frameworks/Shell.h"
#include "service/MediaRecordingPlayer.h"
#include "service/ServiceQueryForms.h"
#include "service/Tfm_HF.h"
#include "service/Tfm_JJLR.h"
#include "service/Tfm_ServSMS.h"
#include "service/Tfm_SelectJJ.h"
#include "service/TicketService.h"

namespace lnjxc::service {

void registerServiceForms() {
    // The static flag makes every call after the first return at once, so no form name is
    // registered twice and only one player is ever created.
    static bool done = false;
    if (done) return;
    done = true;
    FormRegistry::registerForm(QStringLiteral("Tfm_JJLR"), [](AppContext& ctx, QWidget* parent) -> QWidget* { return new Tfm_JJLR(ctx, parent); });
    FormRegistry::registerForm(QStringLiteral("Tfm_SelectJJ"),
                               [](AppContext& ctx, QWidget* parent) -> QWidget* { return new Tfm_SelectJJ(ctx, parent); });
    FormRegistry::registerForm(QStringLiteral("Tfm_ServSMS"),
                               [](AppContext& ctx, QWidget* parent) -> QWidget* { return new Tfm_ServSMS(ctx, parent); });
    FormRegistry::registerForm(QStringLiteral("Tfm_HF"), [](AppContext& ctx, QWidget* parent) -> QWidget* { return new Tfm_HF(ctx, parent); });
    installTicketQueryDocuments();
    registerServiceQueryForms();
    // The recordings sound through the platform's multimedia; the player
    // lives as long as the program.
    static MediaRecordingPlayer* player = new MediaRecordingPlayer;
    installRecordingPlayer(player);
}

}  // namespace lnjxc::service
