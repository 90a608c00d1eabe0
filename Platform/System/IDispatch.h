// IDispatch.h - second root interface of the object model.
#pragma once
#include "IUnknown.h"

class IDispatch : public IUnknown {};
