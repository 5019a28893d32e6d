#pragma once
// Filled in with its class.
