#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "common/stream.h"
#include "networking/pages/profile/profile_card_controller.h"
#include "shared/screens/base_page.h"

class QLabel;
class QVBoxLayout;

namespace shared {
class ButtonWidget;
class TapArea;
}  // namespace shared

namespace networking {

// The round photo of a person (a file on the device first, else the address,
// else the initials on a light grey disc), with the company logo's white
// square at its lower left when there is a logo.
class ProfileCardPhotoWidget : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString companyLogo;
        QString photoUrl;
        QString photoFile;
        QString name;
        qreal width = 80;
        std::optional<qreal> height;  // none: the width
        qreal space = 12;
        bool border = false;
    };
    explicit ProfileCardPhotoWidget(Args args, QWidget* parent = nullptr);
};

// The name in bold on one line, then the company and the position, each with
// its small icon and at most three lines.
class CorporateInfoWidget : public QWidget {
    Q_OBJECT
public:
    CorporateInfoWidget(const QString& name, const QString& companyName, const QString& position,
                        QWidget* parent = nullptr);
    void setName(const QString& name);
    QLabel* nameLabel() const { return m_name; }

private:
    QLabel* m_name = nullptr;
};

// The user's card: photo and corporate block on a rounded card; an empty
// card without a user.
class PersonalCardWidget : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::optional<CurrentUserItem> user;
        qreal photoSize = 80;
        qreal space = 12;
        QColor background = Qt::white;
        bool photoBorder = true;
    };
    explicit PersonalCardWidget(Args args, QWidget* parent = nullptr);
    CorporateInfoWidget* corporate() const { return m_corporate; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    CorporateInfoWidget* m_corporate = nullptr;
};

// A label over a value in a light grey box; its copy icon puts the value on
// the clipboard.
class InfoCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit InfoCardWidget(InfoCardViewItem item, QWidget* parent = nullptr);
    shared::TapArea* copyButton() const { return m_copy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    shared::TapArea* m_copy = nullptr;
};

// One row of social tiles; only the active ones react.
class SocialCardsWidget : public QWidget {
    Q_OBJECT
public:
    explicit SocialCardsWidget(QList<SocialCardViewItem> cards, QWidget* parent = nullptr);
    QList<shared::TapArea*> tiles() const { return m_tiles; }

private:
    QList<shared::TapArea*> m_tiles;
};

// The user's own visit card with its sharing and preview.
class ProfileCardPage : public shared::BasePage {
    Q_OBJECT
public:
    explicit ProfileCardPage(QWidget* parent = nullptr);
    ~ProfileCardPage() override;

    ProfileCardController& controller() { return *m_controller; }
    void shareCard();
    void previewCard();
    void editProfile();

private:
    ProfileCardController* m_controller;
    QVBoxLayout* m_infoRows = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
