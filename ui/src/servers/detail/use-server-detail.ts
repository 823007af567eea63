// What the detail view loads when it opens, and its cloud-favourite actions.
import { useCallback, useEffect, useRef, useState } from 'react';
import { apiGetServerInfo, apiGetServerPlayers } from '../../core/api/servers-api';
import { apiAddFavorite, apiCheckFavorite, apiRemoveFavorite } from '../../core/api/favorites-api';
import { getApiToken } from '../../core/api/token-store';
import { asObject } from '../../core/records/read-fields';
import { readPlayersAnswer, type ServerPlayer } from '../../core/records/server-answers';
import { ipPortId, portText, serverApiId } from '../../core/records/server-derived';
import type { ServerRecord } from '../../core/records/server-record';
import { shownName } from '../card/record-text';
import { siteText } from './detail-facts';

export interface DetailCallbacks {
  onClose: () => void;
  isCloudFavorite?: boolean;
  onFavoriteRemoved?: () => void;
}

export function useServerDetail(
  server: ServerRecord,
  { onClose, isCloudFavorite, onFavoriteRemoved }: DetailCallbacks,
) {
  const ip = server.ip;
  const port = portText(server.port);
  const hasAddress = ip !== '' && port !== '';

  const [players, setPlayers] = useState<ServerPlayer[]>([]);
  // Loading from the first frame when the opening load will ask, so no empty-list text shows first.
  const [playersLoading, setPlayersLoading] = useState(server.players > 0);
  const [signedIn, setSignedIn] = useState(false);
  const [cloudFavorite, setCloudFavorite] = useState<boolean | null>(isCloudFavorite ?? null);
  const [adding, setAdding] = useState(false);
  const [removing, setRemoving] = useState(false);
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [version, setVersion] = useState(() => siteText(server, 'version', 'Version', ''));

  // Whether the dialog is still shown; a closed one loads nothing more into itself.
  const open = useRef(true);
  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  const loadPlayers = useCallback(async () => {
    setPlayersLoading(true);
    try {
      const answer = readPlayersAnswer(await apiGetServerPlayers(serverApiId(server)));
      if (!open.current) return;
      if (answer.isAuthenticated !== undefined) setSignedIn(answer.isAuthenticated);
      if (answer.players !== undefined) setPlayers(answer.players);
    } catch (error) {
      console.error('Failed to fetch players:', error);
    } finally {
      if (open.current) setPlayersLoading(false);
    }
  }, [server]);

  // Once, as the dialog opens; it does not follow later refreshes of the list.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    if (getApiToken()) {
      setSignedIn(true);
      if (isCloudFavorite === undefined && hasAddress) {
        apiCheckFavorite(ip, port).then(
          (answer) => open.current && setCloudFavorite(asObject(answer).is_favorite === true),
          () => {},
        );
      }
    }
    if (server.players > 0) void loadPlayers();
    if (!version && hasAddress) {
      apiGetServerInfo(ipPortId(server)).then(
        (answer) => {
          const text = asObject(answer).version;
          if (open.current && typeof text === 'string' && text !== '') setVersion(text);
        },
        () => {},
      );
    }
    // Only what the dialog was opened with counts.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const addFavorite = async () => {
    setAdding(true);
    try {
      await apiAddFavorite(ip, port, shownName(server));
      setCloudFavorite(true);
      onFavoriteRemoved?.();
    } catch (error) {
      console.error('Failed to toggle cloud favorite:', error);
    } finally {
      setAdding(false);
    }
  };

  const removeFavorite = async () => {
    setRemoving(true);
    try {
      await apiRemoveFavorite(ip, port);
      setCloudFavorite(false);
      setConfirmOpen(false);
      // Closed already when the user left during the request; the caller still learns of the change.
      if (isCloudFavorite === true && open.current) onClose();
      onFavoriteRemoved?.();
    } catch (error) {
      console.error('Failed to remove favorite:', error);
    } finally {
      setRemoving(false);
    }
  };

  return {
    hasAddress,
    players,
    playersLoading,
    signedIn,
    cloudFavorite,
    adding,
    removing,
    confirmOpen,
    version,
    loadPlayers,
    addFavorite,
    removeFavorite,
    setConfirmOpen,
  };
}
