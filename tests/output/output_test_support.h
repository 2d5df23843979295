#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// The output tests' fixtures are the shared ones (smallPng).
#include "support/test_support.h"
