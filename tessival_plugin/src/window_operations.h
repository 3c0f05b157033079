#pragma once

#include <QVariant>
#include <QVariantMap>

#include "tessival.h"

namespace tessival {

// Every readable or changeable property of a window, on its entry. Setters take
// the argument map the channel carries; getters answer a value.
void Close(Tessival& e);
void Destroy(Tessival& e);
bool IsPreventClose(const Tessival& e);
void SetPreventClose(Tessival& e, const QVariantMap& args);
void SetConfirmClose(Tessival& e, const QVariantMap& args);
void SetPreConfirmClose(Tessival& e, const QVariantMap& args);
void HideAppFromTaskbar(Tessival& e, const QVariantMap& args);
void SetTitle(Tessival& e, const QVariantMap& args);
QString GetTitle(const Tessival& e);
QVariantMap GetTitleBarStyle(const Tessival& e);
void SetTitleBarStyle(Tessival& e, const QVariantMap& args);
void SetAsFrameless(Tessival& e);
void Show(Tessival& e);
void Hide(Tessival& e);
bool IsVisible(const Tessival& e);
void Focus(Tessival& e);
void Blur(Tessival& e);
bool IsFocused(const Tessival& e);
void Maximize(Tessival& e, const QVariantMap& args);
void Restore(Tessival& e);
bool IsMaximized(const Tessival& e);
void Minimize(Tessival& e);
bool IsMinimized(const Tessival& e);
bool IsFullScreen(const Tessival& e);
void SetFullScreen(Tessival& e, const QVariantMap& args);
QVariantMap GetBounds(Tessival& e);
void SetSize(Tessival& e, const QVariantMap& args);
void SetPosition(Tessival& e, const QVariantMap& args);
void SetPopupBounds(Tessival& e, const QVariantMap& args);
void Center(Tessival& e);
void SetMinimumSize(Tessival& e, const QVariantMap& args);
void SetMaximumSize(Tessival& e, const QVariantMap& args);
void SetAspectRatio(Tessival& e, const QVariantMap& args);
bool IsResizable(const Tessival& e);
void SetResizable(Tessival& e, const QVariantMap& args);
bool IsMovable(const Tessival& e);
void SetMovable(Tessival& e, const QVariantMap& args);
bool IsMinimizable(const Tessival& e);
void SetMinimizable(Tessival& e, const QVariantMap& args);
bool IsMaximizable(const Tessival& e);
void SetMaximizable(Tessival& e, const QVariantMap& args);
bool IsClosable(const Tessival& e);
void SetClosable(Tessival& e, const QVariantMap& args);
bool IsAlwaysOnTop(const Tessival& e);
void SetAlwaysOnTop(Tessival& e, const QVariantMap& args);
bool HasShadow(const Tessival& e);
void SetHasShadow(Tessival& e, const QVariantMap& args);
double GetOpacity(const Tessival& e);
void SetOpacity(Tessival& e, const QVariantMap& args);
void SetBrightness(Tessival& e, const QVariantMap& args);
void SetBackgroundColor(Tessival& e, const QVariantMap& args);
void SetIgnoreMouseEvents(Tessival& e, const QVariantMap& args);
QVariantMap IsIgnoreMouseEvents(const Tessival& e);
void StartDragging(Tessival& e);
// The hit code that StartResizing chooses: 12 top, 15 bottom, 10 left,
// 11 right, 13 top-left, 14 top-right, 16 bottom-left, 17 bottom-right.
int ResizeHitCode(bool top, bool bottom, bool left, bool right);
void StartResizing(Tessival& e, const QVariantMap& args);
void PopUpWindowMenu(Tessival& e);
// The state a progress value gives: -1 none, -2 indeterminate, else 0..100.
int ProgressValue(double progress);
void SetProgressBar(Tessival& e, double progress);
void RefreshScaleFactor(Tessival& e);
void ApplyPopupFrame(Tessival& e);
void ApplyAccentPolicy(Tessival& e);

// Creation (window_creation.cpp).
qint64 CreateTopLevelWindow(const QVariantMap& args);
qint64 CreateModalDialog(const QVariantMap& args);
qint64 CreatePopupWindow(const QVariantMap& args);
void CompleteModalDialogCreate(qint64 viewId);
double PrimaryScaleFactor();
void CenterOverParent(QWidget* window, QWidget* parent);

}  // namespace tessival
