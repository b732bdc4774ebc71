// The runtime is in: the page starts the game now, in this task (web/app.js).
if (typeof window !== 'undefined' && typeof window.duoRuntimeReady === 'function') window.duoRuntimeReady();
