/*
 * Turns the link's state into the main menu's status line and says whether that line is a fault.
 * LinkStateText picks one message in a fixed order: missing card ports, start-up still trying,
 * card answer, closed serial port, no head, connected. LinkStateIsFault follows the same order, so
 * exactly the error messages are the ones shown in red.
 */
#include "app/rules/LinkState.h"

#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"

namespace app {

namespace {
QString tr(const char* key, const char* polish) { return TranslateString(QLatin1String(key), QString::fromUtf8(polish)); }
// The number is used as given, so comNumber 3 gives "COM3".
QString port(const LinkStateInput& in) { return QStringLiteral("COM%1").arg(in.comNumber); }
}  // namespace

QString LinkStateText(const LinkStateInput& in) {
    // Without its ports the card cannot be reached at all: say why, also while the start-up tries.
    if (in.cardLink && !in.cardPortsError.isEmpty()) return CardPortsMissingText(in.cardPortsError);
    if (in.startupRunning) return tr("stLaczenie", "Łączenie z interfejsem…");
    if (in.cardLink)
        return in.interfaceError ? tr("stKartaBlad", "Błąd interfejsu: karta pomiarowa nie odpowiada")
                                 : tr("stKartaOk", "Połączono z kartą pomiarową");
    // The serial checks come only after the card branch has returned, so portOpen, the COM number
    // and the baud rate matter only without the card.
    if (!in.portOpen) return tr("stPortZamkniety", "Brak połączenia: nie można otworzyć portu %1").arg(port(in));
    if (in.interfaceError)
        return tr("stBrakGlowicy", "Brak głowicy na porcie %1 (%2 b/s)").arg(port(in)).arg(in.baud);
    return tr("stGlowicaOk", "Połączono z głowicą: %1, %2 b/s").arg(port(in)).arg(in.baud);
}

QString CardPortsMissingText(const QString& cause) {
    return FillPlaceholder(tr("stKartaBezPortow",
                              "Brak dostępu do portów karty pomiarowej (%s). Karta wymaga uprawnień do portów "
                              "wejścia-wyjścia: uruchom program jako root albo nadaj mu uprawnienie CAP_SYS_RAWIO "
                              "(setcap cap_sys_rawio+ep vkm30)."),
                           cause);
}

bool LinkStateIsFault(const LinkStateInput& in) {
    if (in.cardLink && !in.cardPortsError.isEmpty()) return true;
    // While the start-up runs, only missing card ports count as a fault, in step with the text
    // shown then.
    return !in.startupRunning && (in.interfaceError || (!in.cardLink && !in.portOpen));
}

}  // namespace app
