// Plain rules of the main window, kept apart from its widgets so that tests drive them directly.
#include "app/shell/Unit_glowny_rules.h"

#include "foundations/MeasurementModes.h"

#include "app/pages/LiveReadoutPageRequests.h"
#include "platform/HelpFiles.h"

// Sets one bit for each tag; a tag given twice sets the same bit.
TTagSet TagSet(std::initializer_list<MenuTag> tags) {
    TTagSet s;
    for (MenuTag t : tags) s.set(size_t(t));
    return s;
}

// Scales relative to 640 x 480. For 1280 x 1024, 3840 <= 4096, so the scale is 2.0 and the window
// is not centred. For 1920 x 1080, 5760 > 4320, so the scale is 2.25 and the window is centred. A
// non-positive size returns the default adjustment.
ScreenAdjustment AdjustToScreenRule(int w, int h) {
    ScreenAdjustment a;
    if (w <= 0 || h <= 0) return a;
    // width / height <= 4 / 3, in integers so that 1024 x 768 counts as 4:3 exactly
    if (int64_t(w) * 3 <= int64_t(h) * 4) {
        if (w != 640) a.scale = double(w) / 640.0;
    } else {
        if (h != 480) a.scale = double(h) / 480.0;
        a.centre = true;
    }
    return a;
}

// An empty list gives -1, and a remembered name that is not in the list gives the first entry.
int MachineComboIndex(const QStringList& names, const QString& remembered) {
    if (names.isEmpty()) return -1;
    const int i = int(names.indexOf(remembered));
    return i < 0 ? 0 : i;
}

// Finds the longest "stCap - page caption" prefix of the title in the old texts and replaces it
// with the new texts, keeping the rest. Keys are matched case-insensitively, and a missing key
// gives empty text.
QString RetranslateWindowTitle(const QString& title, const MessageTexts& before, const MessageTexts& after) {
    auto textOf = [](const MessageTexts& texts, const char* key) {
        for (const MessageText& m : texts)
            if (m.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return m.text;
        return QString();
    };
    static const char* const pageKeys[] = {"stCapMenu", "stCapWysw", "StCapPoz", "StCapPred",
                                           "StCapProsto", "StCapMapa", "stCapPodzKat", "stCapFFT"};
    QString bestOld, bestNew;
    for (const char* key : pageKeys) {
        const QString old = textOf(before, "stCap") + QStringLiteral(" - ") + textOf(before, key);
        // The longest match wins, so a page caption that begins another page's caption does not
        // take its place.
        if (title.startsWith(old) && old.size() > bestOld.size()) {
            bestOld = old;
            bestNew = textOf(after, "stCap") + QStringLiteral(" - ") + textOf(after, key);
        }
    }
    if (bestOld.isEmpty()) return title;
    return bestNew + title.mid(bestOld.size());
}

// The positioning page's topic depends on the measurement mode. Wstep and Serwis fall through to
// the contents topic.
int PageHelpContext(MainPage page, int measurementMode) {
    switch (page) {
    case MainPage::MenuGlowne: return platform::kHelpMainWindow;
    case MainPage::Wyswietlacz: return platform::kHelpLiveReadout;
    case MainPage::Pozycjonowanie:
        if (measurementMode == kModeStraightness) return platform::kHelpStraightness;
        if (measurementMode == kModeFlatness) return platform::kHelpFlatness;
        return platform::kHelpPositioning;
    case MainPage::Predkosc: return platform::kHelpVelocity;
    case MainPage::PodzialyKatowe: return platform::kHelpAngular;
    case MainPage::TabelaPomiarow: return platform::kHelpFilesAndReports;
    case MainPage::MapaPlaskosci: return platform::kHelpFlatness;
    case MainPage::AnalizaFFT: return platform::kHelpVibration;
    case MainPage::Justowanie: return LiveReadoutPageRequests::kAlignmentHelpContext;  // as the readout's set-up picture
    case MainPage::Wstep:
    case MainPage::Serwis: break;
    }
    return platform::kHelpContents;
}
