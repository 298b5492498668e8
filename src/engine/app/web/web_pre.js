// Runs inside the game's module before anything else. The save folder (/save) is kept in the
// browser's IndexedDB: it is read in before main starts, and web_page_library.js writes it back
// after each save. Log lines reach the browser's console at their own level.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('mirage-save-folder');
  FS.syncfs(true, function(error) {
    if (error) {
      console.warn('[warning] the saved settings could not be read from this browser (' + error + '); ' +
                   'the game starts with its defaults');
    }
    removeRunDependency('mirage-save-folder');
  });
});

// The latest lines are kept for the page to show when the game cannot start.
Module['gameLog'] = [];
function mirageLogLine(text) {
  var log = Module['gameLog'];
  log.push(text);
  if (log.length > 40) log.shift();
}
Module['print'] = function(text) {
  mirageLogLine(text);
  console.log(text);
};
Module['printErr'] = function(text) {
  mirageLogLine(text);
  if (text.indexOf('[error]') === 0) {
    console.error(text);
  } else if (text.indexOf('[warning]') === 0) {
    console.warn(text);
  } else {
    console.log(text);
  }
};
