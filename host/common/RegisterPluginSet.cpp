/*
 * Asks the engine for a registrar under each cloud plugin's name and hands it to that plugin's
 * native registration call.
 */
#include "RegisterPluginSet.h"

#include <corvalind/cloud/native/plugins.h>

void RegisterPluginSet(CvEngine* engine)
{
    CvCloudDocumentsPluginRegister(cv_engine_get_registrar(engine, CV_CLOUD_DOCUMENTS_PLUGIN));
    CvCloudAuthPluginRegister(cv_engine_get_registrar(engine, CV_CLOUD_AUTH_PLUGIN));
    CvCloudCorePluginRegister(cv_engine_get_registrar(engine, CV_CLOUD_CORE_PLUGIN));
}
