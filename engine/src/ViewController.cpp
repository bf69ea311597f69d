#include "ViewController.h"

#include "Engine.h"
#include "EngineView.h"

CvViewController::CvViewController() = default;

CvViewController::~CvViewController()
{
    view.reset();
    engine.reset();
}
