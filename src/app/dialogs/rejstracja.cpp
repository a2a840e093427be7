// The recording window: the timed log, the all-samples mode, saving, and the closing question.
#include "app/dialogs/rejstracja.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "app/dialogs/DialogParts.h"
#include "app/dialogs/PunktyPoz.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/TextExports.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/HeadList.h"
#include "foundations/LocaleTable.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/SharedGlobals.h"


namespace {

// The key is passed as Latin-1 and the Polish default text as UTF-8, because only the default text
// carries diacritics.
QString msgText(const char* key, const char* polish) {
    return TranslateString(QString::fromLatin1(key), QString::fromUtf8(polish));
}

// Every spin box starts its range at 0. The caller sets the top and the start value, for example
// 12 for hours and 59 for minutes and seconds.
QSpinBox* spin(QWidget* parent, const char* name, int max, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, max);
    s->setValue(value);
    return s;
}

// The system's short date and the time to the second (rows a second apart must differ).
QString dateTimeText(const QDateTime& t) {
    const QLocale l = foundations::systemLocale();
    return l.toString(t.date(), QLocale::ShortFormat) + u' ' + t.time().toString(QStringLiteral("HH:mm:ss"));
}

// Focus entering the seconds: SPSekundaEnter.
class FocusIn final : public QObject {
public:
    // The filter is parented to the form, so it is deleted with the form and never outlives the
    // form_ reference.
    FocusIn(TFRejestracja& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) form_.SPSekundaEnter();
        // Returning false passes the event on, so the spin box still receives its own focus
        // handling after the minimum is adjusted.
        return false;
    }

private:
    TFRejestracja& form_;
};

}  // namespace

// Delegates with the system clock. The second constructor lets any RecordingClock supply the wall
// and steady times that date the rows.
TFRejestracja::TFRejestracja(RecordingSource& source, QWidget* parent)
    : TFRejestracja(source, SystemRecordingClock(), parent) {}

TFRejestracja::TFRejestracja(RecordingSource& source, const RecordingClock& clock, QWidget* parent)
    : TSSForm(parent), source_(source), clock_(clock) {
    setObjectName(QStringLiteral("FRejestracja"));
    setWindowTitle(QStringLiteral("Rejestracja"));
    setProperty("HelpContext", HelpContext);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* timeBox = new QGridLayout;
    // Named so that the language file reaches them.
    const char* const timeNames[3][2] = {{"LabelGodziny", "Godziny"}, {"LabelMinuty", "Minuty"}, {"LabelSekundy", "Sekundy"}};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(timeNames[i][1]), this);
        l->setObjectName(QString::fromLatin1(timeNames[i][0]));
        timeBox->addWidget(l, 0, i);
    }
    SPGodzina = spin(this, "SPGodzina", 12, 0);
    SPMinuta = spin(this, "SPMinuta", 59, 0);
    // The seconds start at 1, so the first interval is 0:00:01 and never zero.
    SPSekunda = spin(this, "SPSekunda", 59, 1);
    timeBox->addWidget(SPGodzina, 1, 0);
    timeBox->addWidget(SPMinuta, 1, 1);
    timeBox->addWidget(SPSekunda, 1, 2);
    top->addLayout(timeBox);
    CBWszystkie = new QCheckBox(QStringLiteral("&Wszystkie próbki"), this);
    CBWszystkie->setObjectName(QStringLiteral("CBWszystkie"));
    top->addWidget(CBWszystkie);
    top->addStretch(1);
    auto* count = new QVBoxLayout;
    auto* countLabel = new QLabel(QStringLiteral("Liczba próbek:"), this);
    countLabel->setObjectName(QStringLiteral("Label1"));
    count->addWidget(countLabel);
    Display1 = new TDisplay(this);
    Display1->setObjectName(QStringLiteral("Display1"));
    Display1->SetPrecision(0);
    Display1->setMinimumSize(140, 36);
    count->addWidget(Display1);
    top->addLayout(count);
    main->addLayout(top);

    ListaPomiarow = new THeaderListbox(this);
    ListaPomiarow->setObjectName(QStringLiteral("ListaPomiarow"));
    QList<THeaderSection> sections;
    // Columns: the row number, the time, the shown value, then the environment values. Widths are
    // in pixels.
    for (auto [text, width] : {std::pair{"Nr", 40}, std::pair{"Czas", 150}, std::pair{"Wartość", 110}, std::pair{"H", 40},
                               std::pair{"P", 70}, std::pair{"T", 60}, std::pair{"T1", 60}, std::pair{"T2", 60},
                               std::pair{"T3", 60}}) {
        THeaderSection s;
        s.text = QString::fromUtf8(text);
        s.width = width;
        sections << s;
    }
    ListaPomiarow->SetSections(sections);
    ListaPomiarow->SetDelimChar(u';');
    ListaPomiarow->setMinimumSize(680, 260);
    ListaPomiarow->header()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    main->addWidget(ListaPomiarow, 1);

    BStart = NamedButton(this, "BStart", QStringLiteral("Start"));
    BStop = NamedButton(this, "BStop", QStringLiteral("Stop"));
    BWyczysc = NamedButton(this, "BWyczysc", QStringLiteral("Wyczyść"));
    BZapis = NamedButton(this, "BZapis", QStringLiteral("&Zapis do pliku"));
    BKoniec = NamedButton(this, "BKoniec", QStringLiteral("&Koniec rejstracji"));
    ButtonPomoc = NamedButton(this, "ButtonPomoc", QStringLiteral("Pomo&c"));
    // In a dialog, auto-default buttons take the Enter key. Turning that off keeps Enter in a spin
    // box from pressing Start or Koniec.
    for (QPushButton* b : {BStart, BStop, BWyczysc, BZapis, BKoniec, ButtonPomoc}) b->setAutoDefault(false);
    main->addLayout(ButtonRow({BStart, BStop, BWyczysc, BZapis, BKoniec, ButtonPomoc}));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer runs from construction, so the sample count refreshes every 200 ms even before a
    // log starts.
    Timer1->setInterval(200);
    // Ticks keep their pace, so each row comes within one tick of its time.
    Timer1->setTimerType(Qt::PreciseTimer);

    // A change to any of the three fields recomputes the interval through the same handler.
    for (QSpinBox* s : {SPGodzina, SPMinuta, SPSekunda})
        connect(s, &QSpinBox::valueChanged, this, [this](int) { SPGodzinaChange(); });
    SPSekunda->installEventFilter(new FocusIn(*this));
    connect(CBWszystkie, &QCheckBox::clicked, this, &TFRejestracja::CBWszystkieClick);
    connect(BStart, &QPushButton::clicked, this, &TFRejestracja::BStartClick);
    connect(BStop, &QPushButton::clicked, this, &TFRejestracja::BStopClick);
    connect(BWyczysc, &QPushButton::clicked, this, &TFRejestracja::BWyczyscClick);
    connect(BZapis, &QPushButton::clicked, this, [this] { BZapisClick(); });
    connect(BKoniec, &QPushButton::clicked, this, &TFRejestracja::BKoniecClick);
    connect(ButtonPomoc, &QPushButton::clicked, this, &TFRejestracja::ButtonPomocClick);
    connect(Timer1, &QTimer::timeout, this, &TFRejestracja::Timer1Timer);

    // The captions are translated and the interval set before the source learns of the window. The
    // timer starts last.
    FormCreate();
    FinishCreate();
    source_.RecordingWindowOpened(*this);
    Timer1->start();
}

// Clearing RecordingOn first stops the collection before the source is told the window is closing.
TFRejestracja::~TFRejestracja() {
    // No sample goes on into the collection once the window is gone.
    source_.Session().RecordingOn = false;
    source_.RecordingWindowClosed(*this);
}

void TFRejestracja::FormCreate() {
    interval_ = NormalizedInterval(SPGodzina->value(), SPMinuta->value(), SPSekunda->value());
    timedOn_ = false;
    ListaPomiarow->SetSectionText(0, msgText("stNr", "Nr"));
    ListaPomiarow->SetSectionText(1, msgText("stCzas", "Czas"));
    ListaPomiarow->SetSectionText(2, msgText("stWartosc", "Wartość"));
}

void TFRejestracja::SPGodzinaChange() {
    // If all three fields are zero, seconds go to 1. That setValue re-enters this method through
    // the valueChanged connection, so 0:00:00 ends as a one-second interval.
    if (SPGodzina->value() == 0 && SPMinuta->value() == 0 && SPSekunda->value() == 0) SPSekunda->setValue(1);
    interval_ = NormalizedInterval(SPGodzina->value(), SPMinuta->value(), SPSekunda->value());
    // A new interval while the log runs counts from the last row.
    if (timedOn_) schedule_.Start(lastRowMs_, interval_);
}

void TFRejestracja::SPSekundaEnter() {
    // With hours and minutes at 0, the seconds cannot be stepped down to 0. Otherwise 0 is
    // allowed, so an interval such as 0:01:00 can be set.
    SPSekunda->setMinimum(SPGodzina->value() == 0 && SPMinuta->value() == 0 ? 1 : 0);
}

bool TFRejestracja::allSamples() const { return CBWszystkie->isChecked(); }

// All-samples mode hides the row list and disables hours and minutes, while the seconds field
// stays enabled. The count display switches to the count of the chosen mode.
void TFRejestracja::CBWszystkieClick() {
    const bool timed = !allSamples();
    SPGodzina->setEnabled(timed);
    SPMinuta->setEnabled(timed);
    ListaPomiarow->setVisible(timed);
    showCount();
}

bool TFRejestracja::MayClearSamples() {
    const TVelValue& samples = source_.Samples();
    // The question is asked only when samples exist and either this window has not saved them or
    // the shared flag says the velocity data is unsaved.
    const bool unsaved = samples.Count() > 0 && (samplesUnsaved_ || !source_.Saved().VelocityDataSaved);
    if (!unsaved) return true;
    const int answer = MessageDlg(msgText("stUsunProbki", "Próbki w pamięci nie są zapisane. Usunąć je i zacząć nowy zapis?"),
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo);
    if (answer != mrYes) return false;
    source_.Saved().VelocityDataSaved = true;  // dropped on the inspector's word
    return true;
}

void TFRejestracja::BStartClick() {
    // Ticks and samples are cleared before RecordingOn is set, so the new collection starts empty.
    if (allSamples()) {
        if (!MayClearSamples()) return;
        Display1->SetValue(0);
        source_.Session().RecordingTicks = 0;
        source_.Samples().Clear();
        samplesUnsaved_ = true;
        source_.Session().RecordingOn = true;
    } else {
        timedOn_ = true;
        // Wall and steady times are taken together. Rows are later dated as the wall start plus a
        // steady offset, so a change of the system clock does not shift the log. The first row is
        // written at once.
        startWall_ = clock_.Now();
        startMs_ = lastRowMs_ = clock_.SteadyMs();
        schedule_.Start(lastRowMs_, interval_);
        // The ticks start with the log, so they fall on its grid.
        Timer1->start();
        AddRow(startWall_);
    }
    // Start, mode and clear stay disabled while recording runs. Only BStopClick enables them
    // again.
    BStart->setEnabled(false);
    CBWszystkie->setEnabled(false);
    BWyczysc->setEnabled(false);
}

// Stops whichever mode runs: the sample collection and the timed log alike.
void TFRejestracja::BStopClick() {
    source_.Session().RecordingOn = false;
    timedOn_ = false;
    BStart->setEnabled(true);
    CBWszystkie->setEnabled(true);
    BWyczysc->setEnabled(true);
}

void TFRejestracja::BWyczyscClick() {
    // Clearing touches only the timed log's rows. The question is asked only when unsaved rows
    // exist.
    if (!log_.Saved() && !log_.Rows().isEmpty()) {
        const int answer = MessageDlg(msgText("stUsunWiersze", "Wiersze nie są zapisane. Usunąć je?"),
                                      TMsgDlgType::mtConfirmation, mbYes | mbNo);
        if (answer != mrYes) return;
    }
    ListaPomiarow->ClearItems();
    log_.Clear();
    showCount();
}

bool TFRejestracja::BZapisClick() { return save(allSamples()); }

// samples selects the all-samples export; otherwise the log rows are written. The filter lists
// description and pattern pairs separated by '|'.
bool TFRejestracja::save(bool samples) {
    FileDialogSettings s;
    s.Filter = msgText("stTextFiles", "Pliki tekstowe") + QStringLiteral("|*.txt|") + msgText("stAllFiles", "Wszystkie pliki") +
               QStringLiteral("|*.*");
    s.DefaultExt = QStringLiteral(".txt");
    const std::optional<QString> chosen = RunFileDialog(this, s, true);
    if (!chosen) return false;  // cancelled: still unsaved
    QString name = *chosen;
    // A name without a suffix gets ".txt", so "pomiar" is written as "pomiar.txt".
    if (QFileInfo(name).suffix().isEmpty()) name += s.DefaultExt;
    QString failure;
    if (!samples) {
        failure = WriteRecordingRows(log_.Rows(), name);
        // The rows count as saved only when the writer returned no failure text.
        if (failure.isEmpty()) log_.MarkSaved();
    } else {
        // Recording is stopped first so the collection does not change while it is written. Any
        // exception becomes the error message shown below.
        BStopClick();
        try {
            ExportRecordingText(source_.Samples(), name);
            samplesUnsaved_ = false;
        } catch (const MeasurementFileError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
    }
    if (!failure.isEmpty()) {
        MessageDlg(failure, TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

void TFRejestracja::BKoniecClick() { close(); }
void TFRejestracja::ButtonPomocClick() { ShowHelpContext(HelpContext); }

void TFRejestracja::Timer1Timer() {
    // The count refreshes on every tick in both modes, but only a running timed log gets rows.
    showCount();
    if (allSamples() || !timedOn_) return;
    const std::optional<qint64> due = schedule_.TakeDue(clock_.SteadyMs());
    if (!due) return;
    lastRowMs_ = *due;
    // Dated with the time it stands for on the log's grid.
    AddRow(startWall_.addMSecs(*due - startMs_));
}

void TFRejestracja::AddRow(const QDateTime& t) {
    // After Stop, no row is added, including from a tick already queued.
    if (!timedOn_) return;
    const QString row = RecordingRowText(log_.NextNumber(), dateTimeText(t), source_.ShownValue(),
                                         source_.ShownDecimals(), source_.EnvironmentTexts());
    log_.AddRow(row);
    ListaPomiarow->AddItem(row);
    // The newest row is selected.
    ListaPomiarow->SetItemIndex(ListaPomiarow->Count() - 1);
    showCount();
}

void TFRejestracja::showCount() {
    // RecordingTicks is read with load(), an atomic counter. RecordingCountShown picks the ticks
    // or the log's count by the mode.
    Display1->SetValue(RecordingCountShown(allSamples(), source_.Session().RecordingTicks.load(), log_));
}

// An error row is dated now rather than on the log's grid, and it stops recording.
void TFRejestracja::AddErrorRow() {
    const QString row = RecordingErrorRowText(dateTimeText(clock_.Now()), msgText("stBlad", "Błąd"));
    log_.AddErrorRow(row);
    ListaPomiarow->AddItem(row);
    ListaPomiarow->SetItemIndex(ListaPomiarow->Count() - 1);
    BStopClick();
}

bool TFRejestracja::FormCloseQuery() {
    const bool rows = !log_.Saved();
    const bool samples = samplesUnsaved_ && source_.Samples().Count() > 0;
    // Nothing unsaved: the window closes without a question.
    if (!rows && !samples) return true;
    const int answer = MessageDlg(msgText("stPomZapis", "Pomiary nie zapisane!! Czy chcesz je zapisać?"),
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return false;
    // No closes without saving. Yes with both kinds unsaved opens two file dialogs, samples first.
    if (answer == mrNo) return true;
    // Each kind that is unsaved is written; a cancelled or failed write keeps the window open.
    if (samples && !save(true)) return false;
    if (rows && !save(false)) return false;
    return true;
}

// Esc, the title-bar close and BKoniec's close() all reach this method through QDialog. Returning
// without calling the base keeps the window open.
void TFRejestracja::reject() {
    if (!FormCloseQuery()) return;
    BStopClick();
    Timer1->stop();
    TSSForm::reject();
}

void RunRecordingWindow(RecordingSource& source, QWidget* parent) {
    // On the heap: the main window's end may free it first, which ends exec().
    QPointer<TFRejestracja> window = new TFRejestracja(source, parent);
    window->exec();
    // If the window was already destroyed, the QPointer is null and the delete does nothing.
    delete window.data();
}
