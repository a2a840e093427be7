/*
 * A dialog for editing a measurement header's machine data. FillHeader builds the dialog, and
 * LoadHeader copies the header's texts into the editors. When the run has a date, LoadHeader also
 * shows the environment readings, parsed back to numbers and formatted in the chosen units. After
 * OK, StoreHeader writes only the editable fields back, each cut to its capacity. The free parsing
 * functions turn stored environment texts into numbers, or nullopt when a text does not read as
 * one.
 */
#include "app/dialogs/Unit_DaneMaszyny.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/dialogs/HelpWindow.h"
#include "instrument/AirCorrection.h"

namespace {

// Both separators mark the decimals; the text is then read with ".".
QString replaceSeparators(QString t) {
    // Only the first "." and the first "," are touched. So "1,5" becomes "1.5", while "1.013,1"
    // becomes "1.013.1", which toNumber then refuses.
    const qsizetype dot = t.indexOf('.');
    if (dot >= 0) t[dot] = '.';
    const qsizetype comma = t.indexOf(',');
    if (comma >= 0) t[comma] = '.';
    return t;
}

bool isDefaultText(const QString& t) { return t.isEmpty() || t == "--"; }

std::optional<double> toNumber(const QString& t) {
    bool ok = false;
    // The C locale reads only "." as the decimal point, which is why separators are replaced
    // first. Surrounding spaces are trimmed, and an infinite or NaN result counts as no number.
    const double v = QLocale::c().toDouble(t.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString removeTemperatureUnit(QString t) {
    const qsizetype deg = t.indexOf(QChar(0x00B0));
    // Removes the degree sign together with the character after it, then the first "C". For
    // example, "21,5°C" ends as "21.5", and "21.5 C" as "21.5 " (trimmed later).
    if (deg >= 0) t.remove(deg, 2);
    const qsizetype c = t.indexOf('C');
    if (c >= 0) t.remove(c, 1);
    return t;
}

}  // namespace

std::optional<double> PressureFromHeaderText(const QString& text) {
    // Traced: the default "1013.1 h" loses its "h", because the removal stops at the end of the
    // text, and reads as 1013.1. "1013,1 hPa" loses "hPa" and reads the same.
    QString t = isDefaultText(text) ? QString("1013.1 h") : text;
    t = replaceSeparators(t);
    const qsizetype h = t.indexOf('h');
    if (h >= 0) t.remove(h, 3);
    return toNumber(t);
}

std::optional<double> AirTemperatureFromHeaderText(const QString& text) {
    QString t = isDefaultText(text) ? QString("20") : text;
    return toNumber(removeTemperatureUnit(replaceSeparators(t)));
}

std::optional<double> MaterialTemperatureFromHeaderText(const QString& text) {
    QString t = replaceSeparators(text);
    // The default test runs after the separators are replaced. Since neither "" nor "--" holds a
    // separator, the outcome matches the air temperature path.
    if (isDefaultText(t)) t = "20";
    return toNumber(removeTemperatureUnit(t));
}


TFormDaneMaszyny::TFormDaneMaszyny(QWidget* parent) : TSSForm(parent) {
    setObjectName("FormDaneMaszyny");
    setWindowTitle("  Dane maszyny");
    setProperty("HelpContext", HelpContext);

    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Each row puts the caption in column 0 with the field as its buddy, so the "&" mnemonic
    // focuses the field. The field goes in column 1 and an optional unit in column 2.
    auto addRow = [&](const char* labelName, const QString& caption, QWidget* w, QWidget* unit = nullptr) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(labelName);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        if (unit) grid->addWidget(unit, row, 2);
        ++row;
    };
    EditTypMaszyny = new QLineEdit(this);
    EditTypMaszyny->setObjectName("EditTypMaszyny");
    // Max lengths stop typing past the header capacities. StoreHeader still cuts every field,
    // including the ones that have no max length.
    EditTypMaszyny->setMaxLength(TMeasurementHeader::MachineTypeCap);
    addRow("Label1", "&Typ maszyny:", EditTypMaszyny);
    EditNumerSer = new QLineEdit(this);
    EditNumerSer->setObjectName("EditNumerSer");
    addRow("Label2", "&Numer seryjny:", EditNumerSer);
    ComboBoxOsMaszyny = new QComboBox(this);
    ComboBoxOsMaszyny->setObjectName("ComboBoxOsMaszyny");
    ComboBoxOsMaszyny->setEditable(true);
    // Editable, so an axis name outside the list can be typed; X is preselected.
    ComboBoxOsMaszyny->addItems({"X", "Y", "Z", "X1", "X2"});
    ComboBoxOsMaszyny->setEditText("X");
    addRow("Label3", "&Oś:", ComboBoxOsMaszyny);
    EditOperator = new QLineEdit(this);
    EditOperator->setObjectName("EditOperator");
    EditOperator->setMaxLength(TMeasurementHeader::OperatorCap);
    addRow("Label4", "O&perator:", EditOperator);
    EditFirma = new QLineEdit(this);
    EditFirma->setObjectName("EditFirma");
    EditFirma->setMaxLength(TMeasurementHeader::CompanyCap);
    addRow("Label5", "&Firma:", EditFirma);
    EditPred = new QLineEdit(this);
    EditPred->setObjectName("EditPred");
    EditPred->setMaxLength(TMeasurementHeader::FeedCap);
    auto* unit = new QLabel("mm/min", this);
    unit->setObjectName("Label7");
    addRow("Label6", "Pręd. Pom.", EditPred, unit);
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName("MemoUwagi");
    addRow("Label8", "&Uwagi:", MemoUwagi);
    main->addLayout(grid);
    // The notes hold at most 505 characters in all.
    connect(MemoUwagi, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = MemoUwagi->toPlainText();
        if (t.size() <= NotesCapacity) return;
        // Blocking signals keeps setPlainText from re-entering this handler. The cursor is then
        // put back at the end so typing continues there. Pasting 600 characters keeps the first
        // 505.
        QSignalBlocker block(MemoUwagi);
        MemoUwagi->setPlainText(t.left(NotesCapacity));
        QTextCursor c = MemoUwagi->textCursor();
        c.movePosition(QTextCursor::End);
        MemoUwagi->setTextCursor(c);
    });

    GroupBox1 = new QGroupBox("Dane pomiarowe:", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    auto addValue = [&](int r, const char* labelName, const QString& caption, QLabel*& value, const char* valueName) {
        auto* l = new QLabel(caption, GroupBox1);
        l->setObjectName(labelName);
        value = new QLabel(GroupBox1);
        value->setObjectName(valueName);
        g->addWidget(l, r, 0);
        g->addWidget(value, r, 1);
    };
    addValue(0, "Label9", "Data pomiaru:", LabelData, "LabelData");
    addValue(1, "Label10", "Wilgotność powietrza:", LabelWilgotnosc, "LabelWilgotnosc");
    addValue(2, "Label11", "Ciśnienie powietrza:", LabelCisnienie, "LabelCisnienie");
    addValue(3, "Label12", "Temperatura powietrza:", LabelTempPowietrza, "LabelTempPowietrza");
    addValue(4, "Label13", "Temperatura podłoża:", LabelTempPodloza, "LabelTempPodloza");
    // Hidden until LoadHeader finds a run date.
    GroupBox1->hide();
    main->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("&Zatwierdź", this);
    ok->setObjectName("ButtonOk");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Anuluj", this);
    cancel->setObjectName("ButtonAnuluj");
    auto* help = new QPushButton("Pomo&c", this);
    help->setObjectName("ButtonPomoc");
    help->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TFormDaneMaszyny::PomocClick);

    FinishCreate();
}

void TFormDaneMaszyny::PomocClick() {
    ShowHelpContext(HelpContext);
}

void TFormDaneMaszyny::LoadHeader(const TMeasurementHeader& h, uint8_t temperatureUnit, uint8_t pressureUnit) {
    EditTypMaszyny->setText(h.MachineType);
    EditNumerSer->setText(h.SerialNumber);
    ComboBoxOsMaszyny->setEditText(h.Axis);
    EditOperator->setText(h.Operator);
    EditFirma->setText(h.Company);
    EditPred->setText(h.Feed);
    QStringList lines;
    // Empty note lines are skipped. So notes "a", "", "b" show as "a" and "b" on two lines, and
    // StoreHeader then writes them into the first two notes.
    for (const QString& n : h.Notes)
        if (!n.isEmpty()) lines << n;
    MemoUwagi->setPlainText(lines.join('\n'));

    // With no date, the group is hidden and the environment labels keep whatever they held before.
    if (h.Date.isEmpty()) {
        GroupBox1->hide();
        return;
    }
    LabelWilgotnosc->setText(h.Humidity);
    // A text that does not read as a number is shown as stored rather than blocking the dialog.
    const auto p = PressureFromHeaderText(h.Pressure);
    LabelCisnienie->setText(p ? instrument::FormatPressure(pressureUnit, *p) : h.Pressure);
    const auto ta = AirTemperatureFromHeaderText(h.AirTemperature);
    LabelTempPowietrza->setText(ta ? instrument::FormatTemperature(temperatureUnit, *ta) : h.AirTemperature);
    const auto tm = MaterialTemperatureFromHeaderText(h.MaterialTemperature);
    LabelTempPodloza->setText(tm ? instrument::FormatTemperature(temperatureUnit, *tm) : h.MaterialTemperature);
    LabelData->setText(h.Date);
    GroupBox1->show();
}

void TFormDaneMaszyny::StoreHeader(TMeasurementHeader& h) const {
    h.MachineType = CutShortString(EditTypMaszyny->text(), TMeasurementHeader::MachineTypeCap);
    h.SerialNumber = CutShortString(EditNumerSer->text(), TMeasurementHeader::SerialNumberCap);
    h.Axis = CutShortString(ComboBoxOsMaszyny->currentText(), TMeasurementHeader::AxisCap);
    h.Operator = CutShortString(EditOperator->text(), TMeasurementHeader::OperatorCap);
    h.Company = CutShortString(EditFirma->text(), TMeasurementHeader::CompanyCap);
    h.Feed = CutShortString(EditPred->text(), TMeasurementHeader::FeedCap);
    // Line k of the memo fills note k. Lines past NoteLines are dropped, and notes without a line
    // are cleared.
    const QStringList lines = MemoUwagi->toPlainText().split('\n');
    for (int k = 0; k < TMeasurementHeader::NoteLines; ++k)
        h.Notes[size_t(k)] = k < lines.size() ? CutShortString(lines[k], TMeasurementHeader::NoteCap) : QString();
}

bool TFormDaneMaszyny::FillHeader(TMeasurementHeader& header, uint8_t temperatureUnit, uint8_t pressureUnit,
                                  QWidget* parent) {
    TFormDaneMaszyny dlg(parent);
    dlg.LoadHeader(header, temperatureUnit, pressureUnit);
    // On cancel the header is left untouched; it is written only after OK.
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.StoreHeader(header);
    return true;
}
