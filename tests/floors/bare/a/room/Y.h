/*
 * Defines a class with no members, so its header needs no includes.
 */
#pragma once

/* Holds no data and declares no methods or constructors of its own. */
class Y {};
