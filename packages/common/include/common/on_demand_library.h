#pragma once

#include <QLibrary>
#include <QMutex>
#include <QString>

namespace common {

// The part of a feature that only some screens use (the camera, reading
// codes, PDF files, update archives, later the call media), built as a small
// library in the program's data/modules/ folder and opened the first time the
// feature is used; the heavy libraries it links load with it, never at
// start-up. (Not to be confused with the application's feature modules of the
// module registry, which all live in data/app.so.) The library exports plain
// functions (extern "C") that the feature's package resolves here by name:
//
//     static common::OnDemandLibrary module(QStringLiteral("pdf_recompress"));
//     auto* recompress = module.function<RecompressPdfEntry>("quorvel_recompress_pdf");
//
// Safe to use from several threads.
class OnDemandLibrary {
public:
    // data/modules/<name>.so in the program's folder.
    explicit OnDemandLibrary(QString name);
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // The function the module exports as `symbol`, opening the module on the
    // first call. Throws std::runtime_error when the module cannot be opened
    // or has no such function.
    template <class Function>
    Function* function(const char* symbol) {
        return reinterpret_cast<Function*>(resolve(symbol));
    }
    bool isLoaded();

    // The program's data/modules folder.
    static QString folder();

private:
    QFunctionPointer resolve(const char* symbol);

    QString m_name;
    QMutex m_mutex;
    QLibrary m_library;
};

}  // namespace common
