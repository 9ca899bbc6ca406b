/*
 * Registers no forms: the registration only marks itself as done, and the hook installer is empty.
 */
#include "stock/devices/DevicesForms.h"
#include "core/db/Registration.h"

void RegisterDevicesForms() {
    if (!FirstRegistration(&RegisterDevicesForms))
        return;
}

void InstallDevicesHooks() {}
