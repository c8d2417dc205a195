#pragma once

#include <QDialog>

namespace korva {

// The R201 filter window. AbreRelatorio shows it modelessly at once, or
// modally after checking that the server's clock and the local one agree.
class TF_RRelatorioSaldoProduzir : public QDialog {
    Q_OBJECT
public:
    explicit TF_RRelatorioSaldoProduzir(QWidget* parent = nullptr);

    // Modeless: shows the window and returns. Modal: when the clocks differ
    // by more than three hours, warns and never shows the window; otherwise
    // shows it and waits until it closes. A modal window is freed here in
    // both cases, so the caller must not use it afterwards.
    void AbreRelatorio(bool modal);

    // True when the clocks differ by more than three hours (0.125 day); a
    // difference of exactly three hours passes.
    static bool relogiosDivergem(double servidor, double local);
};

} // namespace korva
