#include "MailComponent.h"

#include "MailSession.h"
#include "ProgIdRegistry.h"

void RegisterMailComponent(ProgIdRegistry& registry)
{
    registry.Register(kMailComponentProgId, [] { return std::make_shared<MailSession>(); });
}
