/*
 * Reads the card's start-up text on a worker thread. One UI hand-off clears both lists, heads the
 * first, and takes and clears the session's TextLineMode. Only when that mode was set are up to
 * kBiosTextLength bytes read, split into lines at CR with LF dropped, decoded from CP1250 and
 * added to the second list.
 */
#include "instrument/UOdczytB.h"

#include <QByteArray>

#include "foundations/Cp1250.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"

namespace instrument {

namespace {
void handOff(const std::function<void()>& f) {
    // The cast picks the overload of RunOnUiThread that takes a std::function.
    static_cast<void (*)(const std::function<void()>&)>(&instrument::RunOnUiThread)(f);
}
}  // namespace

BiosTextSink::~BiosTextSink() = default;

TOdczytBiosu::TOdczytBiosu(BiosTextSink& sink, ReadingSession& session, LinkPort& linkPort)
    : sink_(sink), session_(session), linkPort_(linkPort) {}

TOdczytBiosu::~TOdczytBiosu() = default;

void TOdczytBiosu::Start() {
    worker_.start([this](uint64_t) { Execute(); });
}

void TOdczytBiosu::Execute() {
    bool textMode = false;
    handOff([&] {
        sink_.ClearList(LinkList::PSListBox1);
        sink_.ClearList(LinkList::PSListBox2);
        sink_.AddListLine(LinkList::PSListBox1, QStringLiteral("Odczyt Biosu"));
        textMode = session_.TextLineMode;
        session_.TextLineMode = false;
    });
    if (!textMode) return;
    QByteArray line;
    auto addLine = [&] {
        const QString text = foundations::fromCp1250(line);
        handOff([&] { sink_.AddListLine(LinkList::PSListBox2, text); });
        line.clear();
    };
    for (int i = 0; i < kBiosTextLength; ++i) {
        uint8_t b = 0;
        if (!linkPort_.ReadDataByte(b)) {
            // The card stopped sending: keep what came, and do not wait out the rest byte by byte.
            if (!line.isEmpty()) addLine();
            return;
        }
        if (b == 13)
            addLine();
        else if (b != 10)
            line.append(static_cast<char>(b));
    }
    // The rest after the last byte is added even when empty; a line cut off by the byte limit ends
    // here too.
    addLine();
}

}  // namespace instrument
