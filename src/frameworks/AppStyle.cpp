/*
 * Sets the application-wide look once per process: Chinese default locale, Fusion style, a CJK
 * font at 9 points, and Qt's Chinese translations, then installs the base forms' keyboard
 * navigation and window placement.
 */
#include "frameworks/AppStyle.h"

#include "frameworks/Tfm_BaseForm.h"
#include "frameworks/WindowPlacement.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace lnjxc {

void AppStyle::apply(QApplication& app) {
    // The static flag makes later calls return at once, so the translators and hooks are never
    // installed twice.
    static bool done = false;
    if (done) return;
    done = true;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);

    // The CJK font the install step brings, at the size of the forms (9 points).
    QFont font = app.font();
    const QStringList families = QFontDatabase::families();
    // The first installed family in this order wins; if none is installed the application's font
    // family stays.
    for (const char* wanted : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}) {
        if (families.contains(QLatin1String(wanted))) {
            font.setFamily(QLatin1String(wanted));
            break;
        }
    }
    font.setPointSize(9);
    app.setFont(font);

    auto* qt = new QTranslator(&app);
    // Each translator is installed only when its file loads. A missing file leaves the English
    // texts without failing.
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    auto* base = new QTranslator(&app);
    if (base->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(base);

    KeyNavigator::install();
    WindowPlacement::install();
}

}  // namespace lnjxc
