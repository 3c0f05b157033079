#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "shared/widgets/controls/fields/edit_text_view_item.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace shared {

class BouncingWidget;
class ErrorFieldAlertWidget;

// The optional arguments of EditTextRoundedWidget.
struct EditTextRoundedOptions {
    // The new text and the record's keyId, after each change (after the debounce when set).
    std::function<void(const QString&, const std::optional<QString>&)> onChanged = nullptr;
    std::function<void()> onNextFocus = nullptr;  // Enter, after the record's onSubmitted
    std::function<void()> onPressed = nullptr;    // the tap of a selectable field
    QWidget* rightIcon = nullptr;                 // beside the box; its tap calls the record's onAdd
    QWidget* suffixWidget = nullptr;              // inside the box while the field has the focus
};

// The application's text field: a label, a rounded box with the input and its
// icons, an optional sub-text and the error line. It shows and edits `item`,
// which the screen owns and which must outlive the field.
class EditTextRoundedWidget : public QWidget {
    Q_OBJECT
public:
    using Options = EditTextRoundedOptions;
    static constexpr int kDebounceMs = 400;

    explicit EditTextRoundedWidget(EditTextViewItem* item, Options options = {}, QWidget* parent = nullptr);

    EditTextViewItem* item() const { return m_item; }
    // Shows another record (or the same one changed by the screen): the
    // record's text replaces the shown text when they differ.
    void setItem(EditTextViewItem* item);
    void refresh() { setItem(m_item); }
    // The record is going away before the field (its screen's controller
    // closed at the program's end): the field stops reading and writing it,
    // also for the focus it loses as its window goes.
    void forgetItem();

    bool isSelectMode() const { return m_item->type == EditTextType::selectable; }
    bool isSearchMode() const { return m_item->type == EditTextType::search; }
    bool isPassword() const { return m_item->type == EditTextType::password; }
    bool isFocused() const;
    bool isRevealed() const { return m_revealed; }

    // The required e-mail check: writes "field_required" or "invalid_email"
    // into the record's error, or leaves it as it is.
    void validateEmail();

    // For screens and tests: the parts as shown.
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }
    QWidget* box() const { return m_box; }
    QString shownText() const;
    QColor fillColor() const;
    QColor outlineColor() const;
    ErrorFieldAlertWidget* errorLine() const { return m_error; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void applyStyle();
    void searchChanged(const QString& text);
    void handOn(const QString& text);
    void submit();
    void setShownText(const QString& text);

    EditTextViewItem* m_item;
    Options m_options;
    bool m_revealed = false;
    bool m_settingText = false;
    QTimer m_debounce;
    QString m_pending;

    QLabel* m_label = nullptr;
    QWidget* m_box = nullptr;
    BouncingWidget* m_boxTap = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QWidget* m_trailing = nullptr;
    QLabel* m_subText = nullptr;
    ErrorFieldAlertWidget* m_error = nullptr;
    QPointer<QWidget> m_suffix;
};

}  // namespace shared
