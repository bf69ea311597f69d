/*
 * Resets the view before the engine, reversing their default member destruction order.
 */
#include "ViewController.h"

#include "Engine.h"
#include "EngineView.h"

#if defined(_WIN32)
#include <QWindow>
#endif

CvViewController::CvViewController() = default;

CvViewController::~CvViewController()
{
    view.reset();
    engine.reset();
}
