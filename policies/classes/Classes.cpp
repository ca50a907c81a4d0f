#include "policies/classes/Classes.h"

#include "platform/com/ClassRegistry.h"
#include "policies/classes/Actas.h"
#include "policies/classes/Bens.h"
#include "policies/classes/Lib.h"
#include "policies/classes/PPagamentos.h"
#include "policies/classes/Pagamentos.h"
#include "policies/classes/Rarireze.h"
#include "policies/classes/Recibo.h"
#include "policies/classes/Recibos.h"

namespace policies {

void RegisterClasses(com::ClassRegistrar& registrar)
{
    registrar.Register({Rarireze::ProgId, Rarireze::ClassId, [] { return std::make_shared<Rarireze>(); }});
    registrar.Register({Pagamentos::ProgId, Pagamentos::ClassId, [] { return std::make_shared<Pagamentos>(); }});
    registrar.Register({Recibos::ProgId, Recibos::ClassId, [] { return std::make_shared<Recibos>(); }});
    registrar.Register({Recibo::ProgId, Recibo::ClassId, [] { return std::make_shared<Recibo>(); }});
    registrar.Register({Bens::ProgId, Bens::ClassId, [] { return std::make_shared<Bens>(); }});
    registrar.Register({Actas::ProgId, Actas::ClassId, [] { return Actas::Create(); }});
    registrar.Register({PPagamentos::ProgId, PPagamentos::ClassId, [] { return std::make_shared<PPagamentos>(); }});
    registrar.Register({Lib::ProgId, Lib::ClassId, [] { return std::make_shared<Lib>(); }});
}

} // namespace policies
