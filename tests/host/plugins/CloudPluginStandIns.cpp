// Stand-ins for the cloud clients' native halves, which need the vendor's desktop SDK
// and a Windows Qt. Each only fetches its registrar's messenger, so the test engine
// records which registrar reached which registration function, and in what order.
#include <corvalind/cloud/native/plugins.h>

extern "C" {

void CvCloudDocumentsPluginRegister(CvPluginRegistrar* registrar)
{
    cv_registrar_get_messenger(registrar);
}

void CvCloudAuthPluginRegister(CvPluginRegistrar* registrar)
{
    cv_registrar_get_messenger(registrar);
}

void CvCloudCorePluginRegister(CvPluginRegistrar* registrar)
{
    cv_registrar_get_messenger(registrar);
}

} // extern "C"
