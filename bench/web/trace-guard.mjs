// A module hook for the audit (lighthouse.mjs): Chromium 156 writes frame reports without
// chrome_frame_reporter.frame_sequence into its traces, which the trace engine Lighthouse 12.2
// reads the screenshots' times from takes for granted; it then fails, and with it the audits of
// the largest element and of render-blocking requests. The engine's screenshot handler is given a
// guard that leaves such reports out as it loads: the file under node_modules stays as npm
// installed it.

const handler = /@paulirish\/trace_engine\/models\/trace\/handlers\/ScreenshotsHandler\.js$/;
const unguarded = 'pipelineReporterEvents.map(evt => {';
const guarded = 'pipelineReporterEvents.filter(evt => ' +
    'evt.args?.data?.beginEvent?.args?.chrome_frame_reporter?.frame_sequence !== undefined)' +
    '.map(evt => {';

export async function load(url, context, nextLoad) {
    const loaded = await nextLoad(url, context);
    if (!handler.test(url))
        return loaded;
    const source = String(loaded.source);
    if (!source.includes(unguarded))
        throw new Error(`${url}: no frame reports read as this guard knows; see trace-guard.mjs`);
    return { ...loaded, source: source.replace(unguarded, guarded) };
}
