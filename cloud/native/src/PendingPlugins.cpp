// Registration of the document-database and authentication halves until they answer
// their channels; calls to them fail with "channel-not-registered".
#include <corvalind/cloud/native/plugins.h>

extern "C" void CvCloudDocumentsPluginRegister(CvPluginRegistrar*) {}
extern "C" void CvCloudAuthPluginRegister(CvPluginRegistrar*) {}
