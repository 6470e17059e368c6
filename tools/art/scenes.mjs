export function SceneSprites(){return {sprites:[],locations:[],mapRoad:[]}}; export const LocationThemes={};
