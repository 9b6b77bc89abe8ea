#include "connectors/Registrace.h"

#include "connectors/ShoptetUtil.h"
#include "shop/UNI.h"

void RegistrujEshopy(tRegistrovaneEshopy& aRegistr) {
    // Each connector adds its line: aRegistr.Registruj(id, &descriptor).
    aRegistr.Registruj(tShoptetEshop::kId, ShoptetEshop());
}
