#pragma once

namespace korva {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// The shared search dialogs, one instance each from the module's load to
// LibExit (the module creates and frees them; null outside that time). They
// live here, beside the dialogs, so that report windows reach them without
// depending on the module that creates them.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace korva
