# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of src/, lowest first. A file of a layer may include, by its path from src/, only
# headers of its own layer and of the layers named after the colon. The core layers include no
# Qt. cmake/CheckLayers.cmake enforces this table (make check, and CI).
set(QUORVANE_LAYERS
  "core/platform:"
  "core/setstore:core/platform"
  "core/scene:core/platform core/setstore"
  "core/authoring:core/platform core/setstore"
  "core/exchange:core/platform core/setstore"
  "core/session:core/platform core/setstore core/scene"
  "gui/common:core/platform core/setstore core/scene core/authoring core/exchange core/session"
  "gui/help:gui/common core/platform core/setstore core/scene core/authoring core/exchange core/session"
  "gui/authoring:gui/common gui/help core/platform core/setstore core/scene core/authoring core/exchange core/session"
  "gui/app:gui/common gui/help gui/authoring core/platform core/setstore core/scene core/authoring core/exchange core/session"
  "cli:core/platform core/setstore core/scene core/authoring core/exchange core/session")
set(QUORVANE_QT_FREE_LAYERS core/platform core/setstore core/scene core/authoring core/exchange core/session cli)
