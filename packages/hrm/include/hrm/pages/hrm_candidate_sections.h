#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "hrm_domain/entities/hrm_candidate_entity.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/controls/buttons/icon_button.h"
#include "shared/widgets/scaffolds/mini_app_painted.h"
#include "shared/widgets/tap_area.h"

class QLabel;
class QScrollArea;

// The sections of the candidate page. Each is built once and follows the
// candidate it is given in place.
namespace hrm {

class HrmPipelineView;
class HrmSheetButton;

// A white card with corners of 16 and a hairline border, its content 16 in.
class HrmCard : public QWidget {
    Q_OBJECT
public:
    explicit HrmCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A chip of one text on a tint, painted.
class HrmChipLabel : public QWidget {
    Q_OBJECT
public:
    explicit HrmChipLabel(QWidget* parent = nullptr);
    void setChip(const shared::MiniAppChipPaint& chip);
    const shared::MiniAppChipPaint& chip() const { return m_chip; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    shared::MiniAppChipPaint m_chip;
};

// An icon and a text on one line, the text cut with an ellipsis.
class HrmFactLine : public QWidget {
    Q_OBJECT
public:
    HrmFactLine(shared::IconBuilder icon, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QLabel* label() const { return m_label; }

private:
    QLabel* m_label;
};

// One line of the personal data: an icon, the label in a column 80 wide and
// the value on one line, "—" without one. A value with an action is a link
// (blue, takes clicks and Enter); the others are dark and inert.
class HrmDataRow : public shared::TapArea {
    Q_OBJECT
public:
    HrmDataRow(shared::IconBuilder icon, QString label, QWidget* parent = nullptr);
    void setValue(std::optional<QString> value, std::function<void()> action);
    // The text shown: the value or "—".
    QString shownValue() const;
    QColor valueColor() const;
    bool isLink() const { return bool(m_action) && m_value.has_value(); }
    // The value's rectangle, where a person clicks.
    QRect valueRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitsTap(const QPoint& pos) const override;

private:
    shared::IconBuilder m_icon;
    QString m_label;
    std::optional<QString> m_value;
    std::function<void()> m_action;
};

// Who the candidate is: the square avatar, the name with the application's
// status chip, the registration number and the day of creation, the owner
// and the hiring manager, the tags.
class HrmCandidateIdentityCard : public HrmCard {
    Q_OBJECT
public:
    explicit HrmCandidateIdentityCard(QWidget* parent = nullptr);
    void setCandidate(const hrm_domain::HrmCandidateEntity& candidate);

    shared::MiniAppPhotoAvatar* avatar() const { return m_avatar; }
    QLabel* nameLabel() const { return m_name; }
    HrmChipLabel* statusChip() const { return m_status; }
    HrmFactLine* registrationLine() const { return m_registration; }
    HrmFactLine* createdLine() const { return m_created; }
    QWidget* peopleRow() const { return m_people; }
    shared::MiniAppPhotoAvatar* personAvatar(int index) const { return m_personAvatars[index]; }
    QLabel* personName(int index) const { return m_personNames[index]; }
    shared::MiniAppChipFlow* tags() const { return m_tags; }

private:
    shared::MiniAppPhotoAvatar* m_avatar;
    QLabel* m_name;
    HrmChipLabel* m_status;
    QWidget* m_facts;
    HrmFactLine* m_registration;
    HrmFactLine* m_created;
    QWidget* m_people;
    QWidget* m_personEntries[2];
    shared::MiniAppPhotoAvatar* m_personAvatars[2];
    QLabel* m_personNames[2];
    shared::MiniAppChipFlow* m_tags;
};

// The latest application: its title and facts, the hiring actions while it
// is active ("Refuse" and "Promote to" the next stage, both off while an
// action runs, the promote button turning), and the hiring flow.
class HrmCandidateApplicationCard : public HrmCard {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onRefuse;
        std::function<void()> onPromote;
    };
    explicit HrmCandidateApplicationCard(Actions actions, QWidget* parent = nullptr);
    void setCandidate(const hrm_domain::HrmCandidateEntity& candidate, bool busy);

    QLabel* titleLabel() const { return m_title; }
    HrmFactLine* sourceLine() const { return m_source; }
    HrmFactLine* createdLine() const { return m_created; }
    QWidget* actionRow() const { return m_actions; }
    HrmSheetButton* refuseButton() const { return m_refuse; }
    HrmSheetButton* promoteButton() const { return m_promote; }
    HrmPipelineView* pipeline() const { return m_pipeline; }
    QScrollArea* pipelineStrip() const { return m_pipelineStrip; }

private:
    QLabel* m_title;
    QWidget* m_facts;
    HrmFactLine* m_source;
    HrmFactLine* m_created;
    QWidget* m_actions;
    HrmSheetButton* m_refuse;
    HrmSheetButton* m_promote;
    HrmPipelineView* m_pipeline;
    QScrollArea* m_pipelineStrip;
};

// The candidate's personal data: e-mail, phone, LinkedIn and gender, with
// mail and call buttons in the title row.
class HrmCandidatePersonalCard : public HrmCard {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& email)> onEmail;
        std::function<void(const QString& phone)> onCall;
        std::function<void(const QString& address)> onLinkedIn;
    };
    explicit HrmCandidatePersonalCard(Actions actions, QWidget* parent = nullptr);
    void setCandidate(const hrm_domain::HrmCandidateEntity& candidate);

    shared::IconButton* mailButton() const { return m_mail; }
    shared::IconButton* callButton() const { return m_call; }
    HrmDataRow* emailRow() const { return m_email; }
    HrmDataRow* phoneRow() const { return m_phone; }
    HrmDataRow* linkedInRow() const { return m_linkedIn; }
    HrmDataRow* genderRow() const { return m_gender; }

private:
    Actions m_actions;
    hrm_domain::HrmCandidateEntity m_candidate;
    shared::IconButton* m_mail;
    shared::IconButton* m_call;
    HrmDataRow* m_email;
    HrmDataRow* m_phone;
    HrmDataRow* m_linkedIn;
    HrmDataRow* m_gender;
};

// The page's two tabs side by side over a divider: "Tasks" and "Documents",
// each with its count when there is one. The selected tab is dark and bold
// over a dark underline and takes no taps; the other is grey. Left and Right
// move the selection.
class HrmCandidateTabs : public QWidget {
    Q_OBJECT
public:
    explicit HrmCandidateTabs(std::function<void(int)> onSelect, QWidget* parent = nullptr);
    void setState(int selected, std::optional<qint64> tasks, qint64 documents);
    int selected() const { return m_selected; }
    QString label(int index) const;
    QRect tabRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(int)> m_onSelect;
    int m_selected = 0;
    std::optional<qint64> m_tasks;
    qint64 m_documents = 0;
};

}  // namespace hrm
