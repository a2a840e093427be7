/*
 * Keeps the item texts in items_ and the chosen index in itemIndex_, and recreates one radio
 * button per item whenever the list or the column count changes. The QButtonGroup gives each
 * button its item index as its id. A click therefore reaches changed() through the idToggled
 * connection. SetItemIndex and rebuild check buttons with the group's signals blocked, so they do
 * not pass through that connection.
 */
#include "foundations/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)), layout_(new QGridLayout(this)) {
    buttons_->setExclusive(true);
    // The handler reacts only to a button turning on that differs from itemIndex_, so the button
    // turned off by the same click and a repeated choice emit nothing.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && id != itemIndex_) {
            itemIndex_ = id;
            emit changed(id);
        }
    });
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent) : TRadioGroup(parent) {
    setTitle(caption);
    SetItems(items);
}

void TRadioGroup::rebuild() {
    const auto old = buttons_->buttons();
    for (QAbstractButton* b : old) {
        buttons_->removeButton(b);
        delete b;
    }
    const int n = int(items_.size());
    // For example, 5 items in 2 columns give rows 3, so item 3 lands in row 0, column 1; with no
    // items rows is 0 and the loop never runs.
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(items_[i], this);
        buttons_->addButton(b, i);
        // Items run down the first column, then the next, as the group lays them out.
        layout_->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // A chosen index past the new end drops to -1 without changed() being emitted; a valid one is
    // checked again with the group blocked so the idToggled handler stays quiet.
    if (itemIndex_ >= n) itemIndex_ = -1;
    if (itemIndex_ >= 0) {
        QSignalBlocker block(buttons_);
        buttons_->button(itemIndex_)->setChecked(true);
    }
}

void TRadioGroup::SetItems(const QStringList& items) {
    items_ = items;
    rebuild();
}

void TRadioGroup::AddItem(const QString& text) {
    items_ << text;
    rebuild();
}

void TRadioGroup::InsertItem(int index, const QString& text) {
    index = std::clamp(index, 0, itemCount());
    items_.insert(index, text);
    // The chosen item moves along with its text when the new item goes in at or before it; -1
    // stays -1 because index is never negative here.
    if (itemIndex_ >= index) ++itemIndex_;
    rebuild();
}

void TRadioGroup::ClearItems() {
    items_.clear();
    itemIndex_ = -1;
    rebuild();
}

QString TRadioGroup::item(int index) const {
    return index >= 0 && index < itemCount() ? items_[index] : QString();
}

void TRadioGroup::setItem(int index, const QString& text) {
    if (index < 0 || index >= itemCount()) return;
    items_[index] = text;
    // Only the button's caption changes; there is no rebuild, so the choice and the layout stay as
    // they are.
    if (auto* b = buttons_->button(index)) b->setText(text);
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= itemCount()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    {
        QSignalBlocker block(buttons_);
        // The signal blocker keeps idToggled from emitting on its own, so changed() comes exactly
        // once, from the end of this method.
        if (index >= 0) {
            buttons_->button(index)->setChecked(true);
        } else if (QAbstractButton* b = buttons_->checkedButton()) {
            // An exclusive QButtonGroup does not let its checked button be unchecked, so
            // exclusivity is switched off just for that step.
            buttons_->setExclusive(false);
            b->setChecked(false);
            buttons_->setExclusive(true);
        }
    }
    emit changed(index);
}

void TRadioGroup::SetColumns(int columns) {
    // Zero or a negative count becomes 1; rebuild runs only on a real change.
    columns = std::max(columns, 1);
    if (columns == columns_) return;
    columns_ = columns;
    rebuild();
}

QRadioButton* TRadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}
