#pragma once
// The headers nearly every test program reads, precompiled once for all of them: the test
// framework and the standard library parts the tests use most take longer to read than most
// tests take to compile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "cmake/PrecompiledStd.h"
