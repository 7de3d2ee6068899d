#include "shell/Shell_Hooks.h"

#include "controls/Filtros_Controls.h"
#include "store/Filtros.h"

namespace Shell {

namespace {

class FiltrosEditControls : public Filtros::ControlHooks {
public:
    bool GetTexto(QWidget* ed, QString& texto) override { return FiltrosControls::GetTexto(ed, texto); }
    bool SetTexto(QWidget* ed, const QString& texto) override { return FiltrosControls::SetTexto(ed, texto); }
    void SetFocus(QWidget* ed) override { FiltrosControls::SetFocus(ed); }
};

} // namespace

void InstallFiltrosHooks() { Filtros::SetControlHooks(std::make_shared<FiltrosEditControls>()); }

} // namespace Shell
